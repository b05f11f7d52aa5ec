/*
 * Builds random trees of templates, changes one of them and compares every item with an
 * expectation worked out independently of the format's code. Each run draws an old and a new
 * record, creates the items with random parents, notes their records, makes the change and reads
 * them again. TTree remembers the parents, InSubtree decides who is affected, and ExpectPropagated
 * applies the rule field by field. The paragraph test has its own loop because parts of the
 * document take part in its trees; fonts and margins share CheckStorePropagation.
 */
#include "FormatTestSupport.h"

#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

// A change of one template reaches exactly the items derived from it: each
// field of such an item takes the new value where the item agreed with the
// old value and keeps its own value where it did not; everything else
// stays. The expected records are computed on the records themselves.

namespace {

// Marks a field of the new record that is left open. It cannot be mistaken for a drawn value,
// since those lie between 10 and 40.
constexpr int32_t NotSet = INT32_MIN + 1;

template <class TRecord>
struct TField {
    const char* name;
    // Returns a reference so that one accessor serves for reading and writing. It therefore needs
    // a record that is not const.
    std::function<int32_t&(TRecord&)> at;
};

const std::vector<TField<TAbsatz>>& ParaFields()
{
    // The list reaches into all of A[0], A[1] and A[2], so a change that only got through to the
    // first would be noticed.
    static const std::vector<TField<TAbsatz>> fields = {
        {"Left", [](TAbsatz& a) -> int32_t& { return a.A[0].Left; }},
        {"Right", [](TAbsatz& a) -> int32_t& { return a.A[0].Right; }},
        {"Einzug", [](TAbsatz& a) -> int32_t& { return a.A[0].Einzug; }},
        {"Zeile", [](TAbsatz& a) -> int32_t& { return a.A[0].Zeile; }},
        {"AbstVor", [](TAbsatz& a) -> int32_t& { return a.A[0].AbstVor; }},
        {"Size", [](TAbsatz& a) -> int32_t& { return a.A[0].Schrift.Size; }},
        {"inner Left", [](TAbsatz& a) -> int32_t& { return a.A[1].Left; }},
        {"outer Einzug", [](TAbsatz& a) -> int32_t& { return a.A[2].Einzug; }},
    };
    return fields;
}

const std::vector<TField<TSchrift>>& FontFields()
{
    static const std::vector<TField<TSchrift>> fields = {
        {"Size", [](TSchrift& s) -> int32_t& { return s.Size; }},
        {"Pos", [](TSchrift& s) -> int32_t& { return s.Pos; }},
        {"Wide", [](TSchrift& s) -> int32_t& { return s.Wide; }},
        {"Color", [](TSchrift& s) -> int32_t& { return s.Color; }},
    };
    return fields;
}

// The paragraph part of a margin text is written whole, not against the
// old value, so a derived margin template keeps its paragraph part.
const std::vector<TField<TMargin>>& MarginFields()
{
    static const std::vector<TField<TMargin>> fields = {
        {"Hierarchy", [](TMargin& m) -> int32_t& { return m.Hierarchy; }},
        {"MinDistance", [](TMargin& m) -> int32_t& { return m.MinDistance; }},
    };
    return fields;
}

template <class TRecord>
TRecord Undefined()
{
    TRecord r;
    r.Undefine();
    return r;
}

// Values from a small range, so that items often agree with the old value.
template <class TRecord>
TRecord RandomRecord(std::mt19937& rng, const std::vector<TField<TRecord>>& fields, const TRecord* like)
{
    // Fields without an entry in the list stay undefined and play no part in the comparison.
    TRecord r = Undefined<TRecord>();
    for (const auto& field : fields) {
        int32_t& value = field.at(r);
        // Half the fields copy the model and a quarter of the rest hit its value by chance, so
        // about 5 in 8 agree with it. The const_cast is there only for the accessor; the model is
        // not written to.
        if (like != nullptr && rng() % 2 == 0)
            value = field.at(*const_cast<TRecord*>(like));
        else
            value = 10 + int32_t(rng() % 4) * 10;
    }
    return r;
}

// Parents among the items made before, so the trees have no cycles.
struct TTree {
    std::vector<int32_t> ids;           // in order of making
    std::map<int32_t, int32_t> parent;  // id -> parent id (0 none)
};

bool InSubtree(const TTree& tree, int32_t id, int32_t root)
{
    // The walk starts at the parent, so in a tree without cycles an item does not belong to its
    // own subtree.
    int32_t at = tree.parent.at(id);
    // The step limit ends the walk even if the parents formed a ring.
    for (int32_t steps = 0; at != 0 && steps <= 1000; ++steps) {
        if (at == root)
            return true;
        at = tree.parent.count(at) ? tree.parent.at(at) : 0;
    }
    return false;
}

template <class TRecord>
void ExpectPropagated(const std::vector<TField<TRecord>>& fields, TRecord before, TRecord after, TRecord alt,
                      TRecord act, bool inside)
{
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        const int32_t own = field.at(before);
        const int32_t old = field.at(alt);
        // A field left open in the new record counts as unchanged, so its old value is expected to
        // remain.
        const int32_t neu = field.at(act) != NotSet ? field.at(act) : old;
        // With old 20 and new 30, an item inside the subtree goes from 20 to 30 but keeps a 10.
        // Only its own value and its ancestry count: a grandchild at 20 follows even if its parent
        // kept 10.
        EXPECT_EQ(field.at(after), inside && own == old ? neu : own);
    }
}

}  // namespace

TEST(TemplatePropagation, ParagraphChangeReachesExactlyTheSubtree)
{
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTestContext context;
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        // Notes 2 and apparatus 2 have to exist, because -1026 and -2050 are among the IDs written
        // to below.
        f.SetNNot(2);
        f.SetNApp(2);
        const TAbsatz alt = RandomRecord<TAbsatz>(rng, ParaFields(), nullptr);
        TAbsatz act = RandomRecord<TAbsatz>(rng, ParaFields(), &alt);
        for (const auto& field : ParaFields())
            if (rng() % 4 == 0)
                field.at(act) = NotSet;  // completed from the old value

        TTree tree;
        // The parts are mixed with the templates, so a part can be based on a template and a
        // template on a part.
        std::vector<int32_t> order = {-256, -512, -1025, -1026, -2049, -2050};
        for (int32_t id = 1; id <= 14; ++id)
            order.push_back(id);
        // How std::shuffle uses the generator is up to the standard library, so the same seed can
        // give other trees elsewhere.
        std::shuffle(order.begin(), order.end(), rng);
        for (const int32_t id : order) {
            // The first item has no candidates, and the test for empty also keeps the modulo from
            // dividing by zero. Of the later ones about one in five becomes a root.
            const int32_t parent = tree.ids.empty() || rng() % 5 == 0 ? 0 : tree.ids[rng() % tree.ids.size()];
            tree.ids.push_back(id);
            tree.parent[id] = parent;
            const TAbsatz ab = RandomRecord<TAbsatz>(rng, ParaFields(), &alt);
            // Templates have to be created, while the parts are already there and only receive a
            // parent and a record.
            if (id > 0) {
                ASSERT_GT(f.NeueParaVorlage(QStringLiteral("T%1").arg(id), id, parent, ab, true), 0);
            } else {
                f.PartOfID(id)->BasedOn = parent;
                f.PartOfID(id)->Ab = ab;
            }
        }
        // The range 1 to 14 covers the templates only, so parts are affected by the change but
        // never its origin.
        const int32_t changed = 1 + int32_t(rng() % 14);
        std::map<int32_t, TAbsatz> before;
        for (const int32_t id : tree.ids)
            before[id] = f.GetParagraphTemplate(id);
        // The call passes the change on to derived items only. The changed template's own record
        // is expected to stay as it was, which is why it is not counted as inside.
        f.ChangeParaVorl(act, changed, alt);
        for (const int32_t id : tree.ids) {
            SCOPED_TRACE(id);
            const bool inside = id != changed && InSubtree(tree, id, changed);
            ExpectPropagated(ParaFields(), before[id], f.GetParagraphTemplate(id), alt, act, inside);
        }
    }
}

namespace {

// The font and margin stores hold only templates of their own kind.
template <class TRecord, class TAdd, class TGet, class TChange>
void CheckStorePropagation(const std::vector<TField<TRecord>>& fields, TAdd add, TGet get, TChange change)
{
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTestContext context;
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        f.Version = TDateiFormat::CurrentVersion;
        const TRecord alt = RandomRecord<TRecord>(rng, fields, nullptr);
        const TRecord act = RandomRecord<TRecord>(rng, fields, &alt);
        TTree tree;
        for (int32_t id = 1; id <= 14; ++id) {
            // IDs are created in ascending order here, so a parent has a smaller ID than its
            // children.
            const int32_t parent = tree.ids.empty() || rng() % 5 == 0 ? 0 : tree.ids[rng() % tree.ids.size()];
            tree.ids.push_back(id);
            tree.parent[id] = parent;
            ASSERT_GT(add(f, id, parent, RandomRecord<TRecord>(rng, fields, &alt)), 0);
        }
        // Any of the 14 may be drawn, including one without children, in which case no record may
        // change.
        const int32_t changed = 1 + int32_t(rng() % 14);
        std::map<int32_t, TRecord> before;
        for (const int32_t id : tree.ids)
            before[id] = get(f, id);
        change(f, act, changed, alt);
        for (const int32_t id : tree.ids) {
            SCOPED_TRACE(id);
            const bool inside = id != changed && InSubtree(tree, id, changed);
            ExpectPropagated(fields, before[id], get(f, id), alt, act, inside);
        }
    }
}

}  // namespace

TEST(TemplatePropagation, FontChangeReachesExactlyTheSubtree)
{
    // The three adapters give the store's methods a common shape, so that the shared check needs
    // to know neither their names nor their argument order.
    CheckStorePropagation<TSchrift>(
        FontFields(),
        [](TDateiFormat& f, int32_t id, int32_t parent, const TSchrift& s) {
            return f.NeueFontVorlage(QStringLiteral("F%1").arg(id), id, parent, s, false);
        },
        [](TDateiFormat& f, int32_t id) { return f.GetFontTemplate(id); },
        [](TDateiFormat& f, const TSchrift& act, int32_t id, const TSchrift& alt) { f.ChangeFontVorl(act, id, alt); });
}

TEST(TemplatePropagation, MarginChangeReachesExactlyTheSubtree)
{
    // ChangeMargVorl takes one argument more than its font counterpart, which the adapter fills
    // in.
    CheckStorePropagation<TMargin>(
        MarginFields(),
        [](TDateiFormat& f, int32_t id, int32_t parent, const TMargin& m) {
            return f.NeueMargVorlage(QStringLiteral("M%1").arg(id), id, parent, m, false);
        },
        [](TDateiFormat& f, int32_t id) { return f.GetMarginTemplate(id); },
        [](TDateiFormat& f, const TMargin& act, int32_t id, const TMargin& alt) {
            f.ChangeMargVorl(act, id, alt, nullptr);
        });
}
