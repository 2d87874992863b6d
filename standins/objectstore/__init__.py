"""Stand-in for S3-compatible object storage (see __main__.py)."""
