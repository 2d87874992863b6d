"""Stand-in for the local automatic tracing engine (gRPC service aiengine.AIEngine)."""
