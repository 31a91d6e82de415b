# The Debian package, made by `cpack -G DEB` in a build folder configured with the prefix /usr
# (scripts/package.sh does both): the programs with their skins, language files, help and
# icons, the launcher, the software centres' description and the udev rule. The libraries the
# programs link become the package's dependencies (dpkg-shlibdeps); the Qt plugins the program
# loads (xcb, JPEG) come with those libraries.
set(CPACK_PACKAGE_NAME qelvar)
set(CPACK_PACKAGE_VENDOR qelvar)
set(CPACK_PACKAGE_CONTACT "qelvar maintainers <maintainers@qelvar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for the Z713RGB V2 gaming keyboard")
# The first line of the package's description is the summary above; CPack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "qelvar configures the Korvalin Z713RGB V2 gaming keyboard (126 and 128 keys)
over USB HID: key functions, macros stored in the keyboard, lighting effects and
per-key colours, the report rate of the three on-board profiles, and backups as
profile files. It lives in the
notification area; qelvarctl does the same from the command line. A built-in
virtual keyboard (--virtual) lets everything be tried without the hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Native file choosers and the Wayland platform where the desktop has them; xdg-open for the
# help page and web addresses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-gtk-platformtheme | qt6-xdgdesktopportal-platformtheme, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
