#!/bin/sh
# Stands in for the keyboard program: writes its process id, then waits.
echo $$ >> "$KALVORA_STUB_PID_FILE"
exec sleep 60
