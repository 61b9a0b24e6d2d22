# Writes the manifest of the distribution directory DISK: for each of FILES
# (names in DISK, separated by commas) a line "<size> <sha256> <name>", so that the installer can
# tell a file on the disk that is not whole. Run with cmake -P.
string(REPLACE "," ";" names "${FILES}")
set(text "")
foreach(name IN LISTS names)
  file(SIZE "${DISK}/${name}" size)
  file(SHA256 "${DISK}/${name}" digest)
  string(APPEND text "${size} ${digest} ${name}\n")
endforeach()
file(WRITE "${DISK}/disk.manifest.new" "${text}")
file(RENAME "${DISK}/disk.manifest.new" "${DISK}/disk.manifest")
