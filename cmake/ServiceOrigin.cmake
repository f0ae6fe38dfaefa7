# The conversion and contact service origin is fixed at build time. Users' files
# must never travel unencrypted, so a plain-http origin is accepted only when it
# points at this machine.
set(PAPERLANE_API_BASE_URL "http://127.0.0.1:8765" CACHE STRING
    "Origin of the conversion and contact service (https://host[:port], or http on loopback)")

string(REGEX REPLACE "/+$" "" _origin "${PAPERLANE_API_BASE_URL}")
if(_origin MATCHES "^https://[^/]+$")
  # encrypted: any host
elseif(_origin MATCHES "^http://(127\\.[0-9]+\\.[0-9]+\\.[0-9]+|localhost|\\[::1\\])(:[0-9]+)?$")
  # loopback: the local conversion service
else()
  message(FATAL_ERROR "PAPERLANE_API_BASE_URL='${PAPERLANE_API_BASE_URL}' is not allowed: "
                      "use an https:// origin, or http:// on a loopback address.")
endif()
set(PAPERLANE_API_BASE_URL_CHECKED "${_origin}")
