# Frameless pop-ups read on a real X screen without a compositor (Xvfb).
kalvora_add_test(NAME test_apppopupcontrast GL
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_popupcontrast.cpp
                 LIBS kalvoraapp)
if(TARGET skin_natural)
  add_dependencies(test_apppopupcontrast skin_natural)
endif()
