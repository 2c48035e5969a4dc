"""Small, fast geometry types: vectors and affine transforms."""

from vornik import _vornik

__all__ = [name for name in vars(_vornik) if name[:1].isupper()]
globals().update({name: getattr(_vornik, name) for name in __all__})
