// Carries the precompiled header of the libraries without windows; see core_pch.h.
