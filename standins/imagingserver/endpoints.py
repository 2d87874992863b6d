"""Every module that registers routes with the router, imported once so that
their handlers are there before the server takes a request."""

from . import api, consult, definitionstore, patientexport, patientlists, practice  # noqa: F401
from . import profilogramdemo, superimpositions, vtostosettings  # noqa: F401
