#pragma once
// How the type editors reach one album or print-box type inside the studio's settings: by the type's id in
// its settings list, so an editor of a type deleted meanwhile reads nothing and writes nothing. Every edit
// is one settings assignment (the globals are marked dirty; the page schedules the save). The accessors
// hand the shared editors (sizes, options, text fields, colour lists) one list of the type without their
// knowing which kind of type holds it. Main thread.

#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"

#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace corvane::settings {

/// One list of a type: read as stored (null once the type is gone), edited in one settings assignment.
template <class T>
struct ListAccess {
    std::function<const std::vector<T>*()> read;
    std::function<void(const std::function<void(std::vector<T>&)>&)> edit;
};

/// A colour list of a type with its default colour.
struct ColourListAccess {
    std::function<const std::vector<AlbumColour>*()> read;
    std::function<std::optional<QUuid>()> defaultID;
    std::function<void(const std::function<void(std::vector<AlbumColour>&, std::optional<QUuid>&)>&)> edit;
};

/// One type of the settings list `list`, found by `id` on every use.
template <class Type>
class TypeRef {
public:
    TypeRef(store::StudioCatalogue& catalogue, std::vector<Type> AppSettings::*list, const QUuid& id)
        : m_catalogue(&catalogue), m_list(list), m_id(id) {}

    const QUuid& id() const { return m_id; }
    store::StudioCatalogue& catalogue() const { return *m_catalogue; }

    /// The type as stored now; null once it is gone.
    const Type* read() const {
        const auto& types = m_catalogue->settings().*m_list;
        const auto found = std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == m_id; });
        return found == types.end() ? nullptr : &*found;
    }
    /// Runs `change` on the stored type in one settings assignment; nothing once it is gone.
    void edit(const std::function<void(Type&)>& change) const {
        if (!read()) return;
        m_catalogue->editSettings([&](AppSettings& settings) {
            auto& types = settings.*m_list;
            change(*std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == m_id; }));
        });
    }

    template <class T>
    ListAccess<T> list(std::vector<T> Type::*member) const {
        const TypeRef self = *this;
        return {[self, member]() -> const std::vector<T>* {
                    const Type* type = self.read();
                    return type ? &(type->*member) : nullptr;
                },
                [self, member](const std::function<void(std::vector<T>&)>& change) {
                    self.edit([&](Type& type) { change(type.*member); });
                }};
    }

    ColourListAccess colours(std::vector<AlbumColour> Type::*member, std::optional<QUuid> Type::*defaultMember) const {
        const TypeRef self = *this;
        return {[self, member]() -> const std::vector<AlbumColour>* {
                    const Type* type = self.read();
                    return type ? &(type->*member) : nullptr;
                },
                [self, defaultMember]() -> std::optional<QUuid> {
                    const Type* type = self.read();
                    return type ? type->*defaultMember : std::nullopt;
                },
                [self, member,
                 defaultMember](const std::function<void(std::vector<AlbumColour>&, std::optional<QUuid>&)>& change) {
                    self.edit([&](Type& type) { change(type.*member, type.*defaultMember); });
                }};
    }

private:
    store::StudioCatalogue* m_catalogue;
    std::vector<Type> AppSettings::*m_list;
    QUuid m_id;
};

}  // namespace corvane::settings
