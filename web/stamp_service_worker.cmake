# Writes the service worker from its template: the list of the site's files
# to cache, and a cache name made from a hash of their contents, so that any
# change to any of them makes a new cache.
# Usage: cmake -DTEMPLATE=... -DSITE=... -DFILES="a;b" -DOUTPUT=... -P stamp_service_worker.cmake
set(hashes "")
set(quoted "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING ${site_hash} 0 16 SITE_HASH)
set(SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
