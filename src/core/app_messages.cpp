/*
 * Creates the shared message object on first use and never deletes it, so references to it stay
 * valid until the process ends.
 */
#include "core/app_messages.h"

AppMessages &AppMessages::instance()
{
    static AppMessages *messages = new AppMessages;
    return *messages;
}
