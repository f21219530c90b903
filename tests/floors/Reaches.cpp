// Must not build: FORBIDDEN_HEADER is in a folder that the probe's library neither owns nor links.
#include FORBIDDEN_HEADER
