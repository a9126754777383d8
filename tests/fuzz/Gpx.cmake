# The GPX reader's fuzz target; include() this from the fuzz targets' CMakeLists, where
# tnb_add_fuzz_target is defined. Seeds: seeds/gpx and the real tracks of the shared data (gpx/*.gpx).
tnb_add_fuzz_target(fuzz_gpx SOURCES FuzzGpx.cpp LIBS tnb_gps)
