// Builds a form from its resource: makes each component, sets its properties, binds each
// event to the form's handler of that name and fills the form's component fields. What
// the resource names and the form does not know stops the build with a message that
// names it.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "FormLoader.h"

namespace {

// The words fit both places in Expect's message, as in "wants a number, not a string".
const char* KindName(TResourceValue::TKind Kind)
{
    switch (Kind) {
    case TResourceValue::TKind::Integer: return "a number";
    case TResourceValue::TKind::String: return "a string";
    case TResourceValue::TKind::Identifier: return "a name";
    case TResourceValue::TKind::Set: return "a set";
    }
    return "a value";
}

// One object of the resource as it is being applied, for messages.
struct TTarget {
    // Only a reference: a target must not outlive the resource object it describes.
    const TResourceObject& Object;
    std::string Describe() const { return Object.Name + " (" + Object.ClassName + ")"; }
};

class TFormBuilder {
public:
    TFormBuilder(TForm& Form, TPublishedTable& Published) : Form(Form), Published(Published) {}

    void Build(const TResourceObject& Root);

private:
    using TSetter = std::function<void(const TResourceProperty&)>;
    using TSetterTable = std::map<std::string, TSetter>;

    // Being noreturn, it can end functions that return a value, such as Boolean and Enumerated,
    // without a dummy return after it.
    [[noreturn]] static void Fail(int Line, const std::string& What) { throw EResourceError(Line, What); }

    void Apply(const TTarget& Target, const TSetterTable& Setters);
    // At most one of Menu and ParentItem is set. Both null means the object sits directly on the
    // form, Menu means it is a top-level entry of that menu, and ParentItem means it is an entry
    // of that item's submenu.
    void MakeChild(const TResourceObject& Object, TMainMenu* Menu, TMenuItem* ParentItem);
    void Register(const TResourceObject& Object, TComponent* Component);

    static void Expect(const TResourceProperty& Property, TResourceValue::TKind Kind);
    static int Integer(const TResourceProperty& Property);
    static const std::string& String(const TResourceProperty& Property);
    static bool Boolean(const TResourceProperty& Property);
    static TColor Color(const TResourceProperty& Property);
    template <class TEnum, std::size_t Count>
    static TEnum Enumerated(const TResourceProperty& Property,
                            const std::pair<const char*, TEnum> (&Names)[Count]);
    template <class THandler, class TOther>
    static THandler Handler(const TResourceProperty& Property, const std::map<std::string, THandler>& Wanted,
                            const std::map<std::string, TOther>& Other);
    TNotifyEvent NotifyHandler(const TResourceProperty& Property) const;
    TKeyEvent KeyHandler(const TResourceProperty& Property) const;
    TTapEvent TapHandler(const TResourceProperty& Property) const;

    TForm& Form;
    TPublishedTable& Published;
    // A second component of the same name replaces the first here.
    std::map<std::string, TComponent*> MadeByName; // by lower-case name
    // Holds the names as the published table spells them, not as the resource does, because Build
    // looks them up by the table's spelling.
    std::set<std::string> Filled;            // published fields that got their component
    std::vector<std::function<void()>> Fixups; // references to components made later
};

void TFormBuilder::Expect(const TResourceProperty& Property, TResourceValue::TKind Kind)
{
    if (Property.Value.Kind != Kind)
        Fail(Property.Line, "property " + Property.Name + " wants " + KindName(Kind) + ", not "
                                + KindName(Property.Value.Kind));
}

int TFormBuilder::Integer(const TResourceProperty& Property)
{
    Expect(Property, TResourceValue::TKind::Integer);
    return static_cast<int>(Property.Value.Integer);
}

const std::string& TFormBuilder::String(const TResourceProperty& Property)
{
    Expect(Property, TResourceValue::TKind::String);
    // The reference points into the property, so it is good only as long as the resource tree is.
    return Property.Value.Text;
}

bool TFormBuilder::Boolean(const TResourceProperty& Property)
{
    Expect(Property, TResourceValue::TKind::Identifier);
    if (SameName(Property.Value.Text, "True"))
        return true;
    if (SameName(Property.Value.Text, "False"))
        return false;
    Fail(Property.Line, "property " + Property.Name + " wants True or False, not '" + Property.Value.Text + "'");
}

TColor TFormBuilder::Color(const TResourceProperty& Property)
{
    // A colour may be a number from 0 to 0xFFFFFF or a name. A number outside that range, such as
    // -1 or 0x1000000, falls through to Expect and fails there with "wants a name, not a number".
    if (Property.Value.Kind == TResourceValue::TKind::Integer && Property.Value.Integer >= 0
        && Property.Value.Integer <= 0xFFFFFF)
        return static_cast<TColor>(Property.Value.Integer);
    Expect(Property, TResourceValue::TKind::Identifier);
    TColor Result = clBlack;
    if (!IdentToColor(Property.Value.Text, Result))
        Fail(Property.Line, "unknown colour '" + Property.Value.Text + "' for " + Property.Name);
    return Result;
}

// The array's length is deduced from the caller's table. TEnum may also be a plain int, as in the
// font tables, where only the check of the name matters and the result is dropped.
template <class TEnum, std::size_t Count>
TEnum TFormBuilder::Enumerated(const TResourceProperty& Property,
                               const std::pair<const char*, TEnum> (&Names)[Count])
{
    Expect(Property, TResourceValue::TKind::Identifier);
    for (const auto& [Name, Value] : Names)
        if (SameName(Property.Value.Text, Name))
            return Value;
    Fail(Property.Line, "unknown value '" + Property.Value.Text + "' for " + Property.Name);
}

// The handler of that name in the table the event wants; a handler of the other kind
// by that name is reported as not fitting.
template <class THandler, class TOther>
THandler TFormBuilder::Handler(const TResourceProperty& Property, const std::map<std::string, THandler>& Wanted,
                               const std::map<std::string, TOther>& Other)
{
    // The maps are scanned instead of searched by key, because the comparison is SameName's and
    // the keys keep their own spelling.
    Expect(Property, TResourceValue::TKind::Identifier);
    for (const auto& [Name, Bound] : Wanted)
        if (SameName(Name, Property.Value.Text))
            return Bound;
    // A key handler named for OnPaint, for example, ends here with "does not fit OnPaint" instead
    // of being called unknown.
    if (std::any_of(Other.begin(), Other.end(),
                    [&](const auto& Entry) { return SameName(Entry.first, Property.Value.Text); }))
        Fail(Property.Line, "handler '" + Property.Value.Text + "' does not fit " + Property.Name);
    Fail(Property.Line, "unknown handler '" + Property.Value.Text + "' for " + Property.Name);
}

TNotifyEvent TFormBuilder::NotifyHandler(const TResourceProperty& Property) const
{
    return Handler(Property, Published.NotifyHandlers, Published.KeyHandlers);
}

TKeyEvent TFormBuilder::KeyHandler(const TResourceProperty& Property) const
{
    return Handler(Property, Published.KeyHandlers, Published.NotifyHandlers);
}

TTapEvent TFormBuilder::TapHandler(const TResourceProperty& Property) const
{
    return Handler(Property, Published.TapHandlers, Published.NotifyHandlers);
}

// Setters run in the order the resource lists the properties, so a property given twice keeps its
// last value.
void TFormBuilder::Apply(const TTarget& Target, const TSetterTable& Setters)
{
    for (const TResourceProperty& Property : Target.Object.Properties) {
        // The keys of every setter table must be in lower case, or they are never found. Dotted
        // names are looked up whole: Font.Name is found as "font.name".
        const auto Found = Setters.find(AsciiLower(Property.Name));
        if (Found == Setters.end())
            Fail(Property.Line, "unknown property " + Property.Name + " of " + Target.Describe());
        Found->second(Property);
    }
}

// Called as soon as a component exists and before its properties are applied. A component the form
// has no field for is still named and can still be found by the Menu property.
void TFormBuilder::Register(const TResourceObject& Object, TComponent* Component)
{
    Component->Name = Object.Name;
    MadeByName[AsciiLower(Object.Name)] = Component;
    for (const auto& [Name, Setter] : Published.Components)
        if (SameName(Name, Object.Name)) {
            // The setter both tries to store the component in the form's field and tells whether
            // its type fits. Only a field that took its component counts as filled.
            if (!Setter(Component))
                Fail(Object.Line, "component " + Object.Name + " is a " + Object.ClassName
                                      + ", which the form's field of that name cannot hold");
            Filled.insert(Name);
        }
}

void TFormBuilder::MakeChild(const TResourceObject& Object, TMainMenu* Menu, TMenuItem* ParentItem)
{
    const TTarget Target{Object};
    const bool OnForm = !Menu && !ParentItem;
    if (SameName(Object.ClassName, "TPaintBox")) {
        if (!OnForm)
            Fail(Object.Line, "a TPaintBox belongs on the form, not in a menu: " + Object.Name);
        auto* Box = new TPaintBox(&Form);
        Register(Object, Box);
        Box->SetParent(&Form);
        int Left = 0, Top = 0, Width = Box->Width(), Height = Box->Height();
        Apply(Target, {
            {"left", [&](const TResourceProperty& P) { Left = Integer(P); }},
            {"top", [&](const TResourceProperty& P) { Top = Integer(P); }},
            {"width", [&](const TResourceProperty& P) { Width = Integer(P); }},
            {"height", [&](const TResourceProperty& P) { Height = Integer(P); }},
            {"align", [&](const TResourceProperty& P) {
                 static constexpr std::pair<const char*, TAlign> Names[] = {
                     {"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
                     {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}};
                 Box->SetAlign(Enumerated(P, Names));
             }},
            {"onpaint", [&](const TResourceProperty& P) { Box->OnPaint = NotifyHandler(P); }},
            {"ontap", [&](const TResourceProperty& P) { Box->OnTap = TapHandler(P); }},
        });
        Box->SetBounds(Left, Top, Width, Height);
        if (!Object.Children.empty())
            Fail(Object.Children.front().Line, "a TPaintBox holds no components");
        return;
    }
    if (SameName(Object.ClassName, "TMainMenu")) {
        if (!OnForm)
            Fail(Object.Line, "a TMainMenu belongs on the form: " + Object.Name);
        auto* NewMenu = new TMainMenu(&Form);
        Register(Object, NewMenu);
        // The position on the design surface serves only the designer.
        Apply(Target, {
            {"left", [&](const TResourceProperty& P) { Integer(P); }},
            {"top", [&](const TResourceProperty& P) { Integer(P); }},
        });
        for (const TResourceObject& Child : Object.Children)
            MakeChild(Child, NewMenu, nullptr);
        return;
    }
    if (SameName(Object.ClassName, "TMenuItem")) {
        if (OnForm)
            Fail(Object.Line, "a TMenuItem belongs in a menu: " + Object.Name);
        auto* Item = new TMenuItem(&Form);
        Register(Object, Item);
        Apply(Target, {
            {"caption", [&](const TResourceProperty& P) { Item->SetCaption(String(P)); }},
            {"shortcut", [&](const TResourceProperty& P) {
                 const int Code = Integer(P);
                 if (Code < 0 || Code > 0xFFFF)
                     Fail(P.Line, "shortcut " + std::to_string(Code) + " is out of range");
                 Item->SetShortCut(static_cast<TShortCut>(Code));
             }},
            {"onclick", [&](const TResourceProperty& P) { Item->OnClick = NotifyHandler(P); }},
        });
        if (ParentItem)
            ParentItem->Add(Item);
        else
            Menu->Add(Item);
        for (const TResourceObject& Child : Object.Children)
            MakeChild(Child, nullptr, Item);
        return;
    }
    Fail(Object.Line, "unknown class " + Object.ClassName + " of component " + Object.Name);
}

// The order matters: the class is checked before anything is made, then come the children, the
// form's own properties, the fixups, the check for missing components, and last the size and
// position.
void TFormBuilder::Build(const TResourceObject& Root)
{
    if (!SameName(Root.ClassName, Form.ClassName()))
        Fail(Root.Line, "the resource describes a " + Root.ClassName + ", not a " + Form.ClassName());
    Form.Name = Root.Name;
    // Children first, so that the form's properties may name them.
    for (const TResourceObject& Child : Root.Children)
        MakeChild(Child, nullptr, nullptr);

    // Start from the form's present values, so that a property the resource leaves out changes
    // nothing when all four are set at the end.
    int ClientWidth = Form.ClientWidth(), ClientHeight = Form.ClientHeight();
    int Left = Form.Left(), Top = Form.Top();
    const TTarget Target{Root};
    Apply(Target, {
        {"left", [&](const TResourceProperty& P) { Left = Integer(P); }},
        {"top", [&](const TResourceProperty& P) { Top = Integer(P); }},
        {"clientwidth", [&](const TResourceProperty& P) { ClientWidth = Integer(P); }},
        {"clientheight", [&](const TResourceProperty& P) { ClientHeight = Integer(P); }},
        {"borderstyle", [&](const TResourceProperty& P) {
             static constexpr std::pair<const char*, TFormBorderStyle> Names[] = {
                 {"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
                 {"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog},
                 {"bsToolWindow", TFormBorderStyle::bsToolWindow},
                 {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin}};
             Form.SetBorderStyle(Enumerated(P, Names));
         }},
        {"caption", [&](const TResourceProperty& P) { Form.SetCaption(String(P)); }},
        {"color", [&](const TResourceProperty& P) { Form.SetColor(Color(P)); }},
        // The form's font and the designer's values below are checked and dropped: nothing
        // in the window draws text with the form's font (menus and boxes take the
        // desktop's), and Qt scales the window for the screen.
        {"font.name", [&](const TResourceProperty& P) { String(P); }},
        {"font.height", [&](const TResourceProperty& P) { Integer(P); }},
        {"font.color", [&](const TResourceProperty& P) { Color(P); }},
        {"font.charset", [&](const TResourceProperty& P) {
             static constexpr std::pair<const char*, int> Names[] = {
                 {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"OEM_CHARSET", 255}};
             Enumerated(P, Names);
         }},
        {"font.style", [&](const TResourceProperty& P) {
             Expect(P, TResourceValue::TKind::Set);
             static constexpr std::pair<const char*, int> Names[] = {
                 {"fsBold", 0}, {"fsItalic", 1}, {"fsUnderline", 2}, {"fsStrikeOut", 3}};
             // Each element is wrapped as a property of its own, with the same name and line, so
             // that Enumerated can check it and its message still points to the right place. An
             // empty set passes.
             for (const std::string& Element : P.Value.Elements)
                 Enumerated(TResourceProperty{P.Name, {TResourceValue::TKind::Identifier, 0, Element, {}}, P.Line},
                            Names);
         }},
        {"menu", [&](const TResourceProperty& P) {
             // A value of the wrong kind is reported at once; only the lookup of the name waits.
             Expect(P, TResourceValue::TKind::Identifier);
             // Copies the property, since the lambda runs after this setter has returned.
             Fixups.push_back([this, P] {
                 const auto Found = MadeByName.find(AsciiLower(P.Value.Text));
                 // An unknown name and a component that is not a main menu both give null, and so
                 // end in the same message.
                 auto* Menu = Found == MadeByName.end() ? nullptr : dynamic_cast<TMainMenu*>(Found->second);
                 if (!Menu)
                     Fail(P.Line, "Menu names '" + P.Value.Text + "', which is no TMainMenu of this form");
                 Form.SetMenu(Menu);
             });
         }},
        {"oldcreateorder", [&](const TResourceProperty& P) { Boolean(P); }},
        {"pixelsperinch", [&](const TResourceProperty& P) { Integer(P); }},
        {"textheight", [&](const TResourceProperty& P) { Integer(P); }},
        {"oncreate", [&](const TResourceProperty& P) { Form.OnCreate = NotifyHandler(P); }},
        {"ondestroy", [&](const TResourceProperty& P) { Form.OnDestroy = NotifyHandler(P); }},
        {"onkeydown", [&](const TResourceProperty& P) { Form.OnKeyDown = KeyHandler(P); }},
    });
    // Runs when every property has been applied, but before the client size is set, so the menu is
    // already on the form by then.
    for (const auto& Fixup : Fixups)
        Fixup();
    // A published field without a component would leave the form's code with a pointer that was
    // never filled, so the build stops here and names the field.
    for (const auto& [Name, Setter] : Published.Components)
        if (!Filled.count(Name))
            Fail(Root.Line, "the form's component " + Name + " is missing from the resource");
    // Set after the border style and the menu, so the client area gets its size with both in
    // place.
    Form.SetClientWidth(ClientWidth);
    Form.SetClientHeight(ClientHeight);
    Form.SetLeft(Left);
    Form.SetTop(Top);
}

} // namespace

// The builder lives only for this call. Nothing it leaves in the form refers back to it: the form
// keeps its components and copies of the handlers, and the fixups have already run.
void LoadForm(TForm& Form, const TResourceObject& Root, TPublishedTable& Published)
{
    TFormBuilder(Form, Published).Build(Root);
}

