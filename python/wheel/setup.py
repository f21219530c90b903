"""The wheel carries a compiled extension: it is tagged for this Python and platform, not as pure
Python, although setuptools builds no extension of its own here."""
from setuptools import setup
from setuptools.dist import Distribution


class CompiledDistribution(Distribution):
    def has_ext_modules(self):
        return True


setup(distclass=CompiledDistribution)
