# The package's face: the compiled module's functions, version and docstring, under the names
# __init__.pyi types for editors.
from ._tavikblur import __doc__, __version__, blur, info

__all__ = ["blur", "info", "__version__"]
