"""Stand-in for the clinic's imaging web server (REST API and OAuth2 endpoints).

Run ``python3 -m imagingserver --help`` from the ``standins`` folder for usage.
"""
