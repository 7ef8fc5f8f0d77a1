# Where an installed Natalix keeps its pieces, under the install prefix: the program in bin,
# its help reader in libexec/natalix, the help file and licence text it copies into the data
# folder in share/natalix. The program finds them from its own place (bin), so the install
# can be moved as a whole (a user's ~/.local, a package unpacked anywhere): the build hands
# it the paths from bin to the other two.

include(GNUInstallDirs)

# The reverse-DNS name of the desktop entry, the metadata and the icons, and the window's
# desktop file name.
set(NATALIX_APP_ID example.natalix.Natalix)

set(NATALIX_INSTALL_HELP_READER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/natalix)
set(NATALIX_INSTALL_SHARED_DIR ${CMAKE_INSTALL_DATADIR}/natalix)
file(RELATIVE_PATH NATALIX_HELP_READER_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${NATALIX_INSTALL_HELP_READER_DIR})
file(RELATIVE_PATH NATALIX_SHARED_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${NATALIX_INSTALL_SHARED_DIR})

# In the build folder the licence text lies beside the program, like the help file.
configure_file(${PROJECT_SOURCE_DIR}/resources/viewlic.txt ${CMAKE_BINARY_DIR}/viewlic.txt
               COPYONLY)
