# cmake -DZQ_BINARY_DIR=... -P debian_package_test.cmake: the relations of
# the Debian package, as CPack writes them from the build's CPackConfig.cmake.
include(${ZQ_BINARY_DIR}/CPackConfig.cmake)

# The window loads Qt's Korean texts for its boxes and dialogs; on a fresh
# machine they come only with Qt's translations package.
string(REPLACE "," ";" recommends "${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
set(found FALSE)
foreach(relation IN LISTS recommends)
  string(STRIP "${relation}" relation)
  if(relation MATCHES "^qt6-translations-l10n( |$)")
    set(found TRUE)
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "the package does not recommend qt6-translations-l10n "
                      "(Recommends: '${CPACK_DEBIAN_PACKAGE_RECOMMENDS}')")
endif()
message(STATUS "Recommends: ${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
