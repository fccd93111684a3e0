/*
 * Records contacts in two parallel lists, where entry i of one belongs to entry i of the other, so
 * a test can count by tag or inspect a contact.
 */
#pragma once
// Keeps every contact its object hears.

#include "platform/core/Component.h"
#include "platform/core/Contact.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Support {

class ContactLog final : public Platform::Component {
public:
    void OnContact(const Platform::Contact& contact) override {
        contacts.push_back(contact);
        // The tag is copied here, so counting later does not go through the contact's object.
        tags.push_back(contact.other->tag);
    }
    int CountWith(std::string_view tag) const {
        int count = 0;
        for (const std::string& seen : tags) {
            count += seen == tag ? 1 : 0;
        }
        return count;
    }

    std::vector<Platform::Contact> contacts;
    std::vector<std::string> tags;
};

} // namespace Support
