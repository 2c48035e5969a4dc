"""A short tour of vornik's types."""

import vornik
from vornik import _vornik

print("vornik classes:", ", ".join(vornik.__all__) or "(none yet)")
print("module:", _vornik.__name__)
