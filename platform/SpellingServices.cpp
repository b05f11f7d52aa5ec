/*
 * Answers no to both availability questions, whatever the system has installed.
 */
#include "platform/SpellingServices.h"

bool SpellingServices::SystemSpellCheckerAvailable()
{
    return false;
}

bool SpellingServices::WordProcessorAvailable()
{
    return false;
}
