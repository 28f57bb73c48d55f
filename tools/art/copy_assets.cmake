# Copies the hand-written assets (scenes, templates, animations...) into the build tree's asset
# folder, leaving out the SVG sources of the pictures, which the build rasterises instead.
file(COPY ${SRC}/ DESTINATION ${DST} PATTERN "art" EXCLUDE)
