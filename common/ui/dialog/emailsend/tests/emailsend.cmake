# The e-mail composer against the SMTP stand-in and the imaging server stand-in.
kalvora_add_test(NAME test_emailsend SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_emailsend.cpp
                 LIBS kalvoraemailsend kalvora_modaldriver kalvora_mailstandins kalvora_layoutcheck TIMEOUT 300)
target_include_directories(test_emailsend PRIVATE ${CMAKE_SOURCE_DIR}/common/data/dicomtext/tests
                                                  ${CMAKE_SOURCE_DIR}/common/ui/dialog/imageexport/tests)
# The connection record reads the provider's section as the setup tool writes it.
add_dependencies(test_emailsend KalvoraAuthClientSetup)
