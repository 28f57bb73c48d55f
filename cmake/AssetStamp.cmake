# cmake -DDIR=... -DSTAMP=... -P AssetStamp.cmake: writes STAMP with a digest of the names, sizes
# and times of the files under DIR, touching it only when that changed (the browser build packs
# the folder again then).
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${DIR} ${DIR}/*)
list(SORT files)
set(listing "")
foreach(f IN LISTS files)
  file(SIZE ${DIR}/${f} size)
  file(TIMESTAMP ${DIR}/${f} time "%s" UTC)
  string(APPEND listing "${f} ${size} ${time}\n")
endforeach()
string(SHA256 digest "${listing}")
if(EXISTS ${STAMP})
  file(READ ${STAMP} old)
  if(old STREQUAL digest)
    return()
  endif()
endif()
file(WRITE ${STAMP} ${digest})
