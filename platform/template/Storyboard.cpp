/*
 * Parses a screen template from XML, checks its scenes at load, and later makes controllers and
 * views from the same parsed document. Loading indexes the scenes by id, then builds each ordinary
 * scene once; the first error ends the load. Instantiating a scene configures its controller but
 * leaves the views to loadViewForController. A SceneBuilder creates objects by class name through
 * ClassRegistry and ties outlets, actions and segues to the scene's controller. Prototype cells
 * come from separate builders that have no controller, once for the check and again whenever the
 * registered closure is called.
 */
#include "platform/template/Storyboard.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <vector>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/controllers/ViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/SceneRequirementCheck.h"
#include "platform/template/StoryboardSegueTemplate.h"
#include "platform/template/TemplateValue.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Control.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"

namespace ui {

// The parsed template, shared by the storyboard, its builders and the prototype closures. The
// nodes in `scenes` are handles into `xml`, so they can be used only while this document lives.
struct Storyboard::Document {
    std::string fileName;
    pugi::xml_document xml;
    std::string initialScene;
    std::map<std::string, pugi::xml_node> scenes;       // by scene id
    std::map<std::string, std::string> identifiers;     // identifier -> scene id
};

namespace {

constexpr const char* kNavigationControllerKind = "navigationController";
// The selector given to a control, bar button item or prototype cell together with a segue
// template as its target.
constexpr const char* kPerformSelector = "perform:";

// The class an element stands for when it has no class attribute. An element that names its class
// needs no entry here.
const std::map<std::string, std::string>& elementClasses() {
    static const std::map<std::string, std::string> classes{{"view", "View"},
                                                            {"label", "Label"},
                                                            {"button", "Button"},
                                                            {"imageView", "ImageView"},
                                                            {"textField", "TextField"},
                                                            {"segmentedControl", "SegmentedControl"},
                                                            {"switch", "Switch"},
                                                            {"tableView", "TableView"},
                                                            {"collectionView", "CollectionView"}};
    return classes;
}

// Children of a scene that are not its root view.
bool isSceneDetail(const std::string& name) {
    return name == "navigationItem" || name == "toolbarItems" || name == "segue";
}

bool isNavigationScene(pugi::xml_node scene) {
    return std::string(scene.attribute("kind").as_string()) == kNavigationControllerKind;
}

// Keeps element nodes only, so text between the tags is not taken for a part and callers can count
// what they get.
std::vector<pugi::xml_node> elements(pugi::xml_node node) {
    std::vector<pugi::xml_node> found;
    for (auto child : node.children())
        if (child.type() == pugi::node_element) found.push_back(child);
    return found;
}

// The first element that is not a scene detail is the root view. The empty node returned when
// there is none tests false, which callers rely on.
pugi::xml_node rootViewNode(pugi::xml_node scene) {
    for (auto child : elements(scene))
        if (!isSceneDetail(child.name())) return child;
    return {};
}

// A new controller of the class the scene names, its views not loaded: a
// plain ViewController or NavigationController when it names none; null
// when the class is not registered as a controller of the scene's kind.
std::shared_ptr<ViewController> makeController(pugi::xml_node scene) {
    std::string className = scene.attribute("class").as_string();
    const bool navigation = isNavigationScene(scene);
    if (className.empty())
        return navigation ? std::make_shared<NavigationController>() : std::make_shared<ViewController>();
    auto controller = std::dynamic_pointer_cast<ViewController>(ClassRegistry::shared().create(className));
    // Casting a null controller gives null again, so this refuses an unregistered class as well as
    // a controller that is not a navigation controller.
    if (navigation && !std::dynamic_pointer_cast<NavigationController>(controller)) return nullptr;
    return controller;
}

// Builds the parts of a scene for its controller: views, navigation item,
// toolbar items, actions and segues. Collects the first error.
class SceneBuilder {
public:
    // Outlets, actions and segues go to `controller`; there is none inside a
    // prototype, where they are refused.
    SceneBuilder(std::shared_ptr<const Storyboard::Document> document, std::shared_ptr<Storyboard> storyboard,
                 ViewController* controller)
        : document_(std::move(document)), storyboard_(std::move(storyboard)), controller_(controller) {}

    // The navigation item, the toolbar items and the scene's own segues.
    bool configureController(pugi::xml_node scene) {
        if (auto size = scene.attribute("preferredContentSize")) {
            auto parsed = parseSize(size.as_string());
            if (!parsed) return failed(scene, std::string("bad preferredContentSize=\"") + size.as_string() + "\"");
            controller_->setPreferredContentSize(*parsed);
        }
        // A root view element matches no branch and is passed over, so this can run before the
        // controller has views. instantiateViewControllerForScene depends on that.
        for (auto child : elements(scene)) {
            std::string name = child.name();
            if (name == "navigationItem" && !configureNavigationItem(child)) return false;
            if (name == "toolbarItems") {
                std::vector<std::shared_ptr<BarButtonItem>> items;
                for (auto itemNode : elements(child)) {
                    auto item = makeItem(itemNode, false);
                    if (!item) return false;
                    items.push_back(item);
                }
                // Set only once every item is made, so a faulty item leaves the controller's
                // toolbar items as they were.
                controller_->setToolbarItems(std::move(items));
            }
            if (name == "segue") {
                // A missing attribute reads as an empty string, so its first character can be
                // looked at either way. A segue placed here hangs on no control, item or cell, and
                // its identifier is what tells it apart.
                if (child.attribute("identifier").as_string()[0] == '\0')
                    return failed(child, "a segue of the scene needs an identifier");
                if (!makeSegue(child)) return false;
            }
        }
        return true;
    }

    // A class attribute wins over the element's name. build and buildAs call each other for nested
    // views, so the depth of the template is the depth of the recursion; storyboardWithData limits
    // it before any builder runs.
    std::shared_ptr<View> build(pugi::xml_node node) {
        std::string className = node.attribute("class").as_string();
        if (className.empty()) {
            auto known = elementClasses().find(node.name());
            if (known == elementClasses().end()) return fail(node, std::string("unknown element <") + node.name() + ">");
            className = known->second;
        }
        return buildAs(node, className);
    }

    // A cell made from a prototype node, `size` large, laid out unless it is
    // made only to be checked.
    std::shared_ptr<ReusableCell> buildCell(pugi::xml_node node, const std::string& className, Size size,
                                            bool layOut) {
        auto view = buildAs(node, className, size);
        if (!view) return nullptr;
        // The cast comes after the whole prototype is built, so a mistake among its parts is
        // reported before an unsuitable class is.
        auto cell = std::dynamic_pointer_cast<ReusableCell>(view);
        if (!cell) return fail(node, "prototype class \"" + className + "\" is not a cell class");
        if (layOut) cell->layoutIfNeeded();
        return cell;
    }

    // The cell built to check the prototype `identifier` of `owner`, a table
    // or grid this builder built; null when it has none.
    std::shared_ptr<ReusableCell> checkedCell(const CellScrollView& owner, const std::string& identifier) const {
        auto found = checkedCells_.find({&owner, identifier});
        return found == checkedCells_.end() ? nullptr : found->second;
    }

    const std::string& error() const { return error_; }

private:
    // `cellSize`: the size a cell takes before its parts are built, so their
    // frames are relative to it and they follow it by their masks.
    std::shared_ptr<View> buildAs(pugi::xml_node node, const std::string& className,
                                  std::optional<Size> cellSize = std::nullopt) {
        // One test covers both an unregistered name and a registered class that is not a view.
        auto view = std::dynamic_pointer_cast<View>(ClassRegistry::shared().create(className));
        if (!view) return fail(node, "\"" + className + "\" is not a registered view class");

        for (auto attribute : node.attributes()) {
            std::string name = attribute.name(), value = attribute.value();
            // The class was already chosen by the caller, and addPrototype reads the prototype's
            // own attributes itself. Without this skip they would be reported as unknown
            // properties.
            if (name == "class" || (std::string(node.name()) == "prototype" && isPrototypeAttribute(name))) continue;
            if (name == "outlet") {
                if (!connectOutlet(node, value, view)) return nullptr;
                view->setOutletName(value);
                continue;
            }
            // The properties common to views are tried first, then those registered for the class.
            // A common property whose value does not parse also goes on to the registry, and it is
            // an error only when both refuse it.
            if (applyViewProperty(*view, name, value) ||
                ClassRegistry::shared().setProperty(*view, className, name, value))
                continue;
            // A picture that is not there or does not decode is told apart from a bad value.
            const std::string pictureProblem = name == "image" ? imageProblem(value) : "";
            if (!pictureProblem.empty()) return fail(node, pictureProblem);
            return fail(node, "bad or unknown property " + name + "=\"" + value + "\" for " + className);
        }
        // A cell's parts go into its content view.
        auto cell = std::dynamic_pointer_cast<ReusableCell>(view);
        // Comes after the attributes, so a frame written on the prototype gives way to the size
        // its table or grid asks for.
        if (cell && cellSize) cell->setFrame({{0, 0}, *cellSize});
        auto* cells = dynamic_cast<CellScrollView*>(view.get());
        const bool prototype = std::string(node.name()) == "prototype";
        for (auto child : elements(node)) {
            std::string name = child.name();
            // The table's builder made the prototype's segue (addPrototype).
            if (prototype && name == "segue") continue;
            // Children of a table or grid are its parts and not subviews, so ordinary view
            // elements directly inside one are refused.
            if (cells) {
                if (!addCellScrollViewPart(*cells, child)) return nullptr;
                continue;
            }
            if (name == "action" || name == "segue") {
                if (!attachToControl(*view, child)) return nullptr;
                continue;
            }
            auto subview = build(child);
            if (!subview) return nullptr;
            (cell ? cell->contentView() : view)->addSubview(subview);
        }
        return view;
    }

    static bool isPrototypeAttribute(const std::string& name) { return name == "reuseIdentifier" || name == "height"; }

    // What a tableView or collectionView holds: prototypes, a refresh control
    // and (tables) a table header view.
    bool addCellScrollViewPart(CellScrollView& owner, pugi::xml_node node) {
        const std::string element = node.name();
        // Null for a collection view; from here on a null `table` stands for that case.
        auto* table = dynamic_cast<TableView*>(&owner);
        const std::string ownerElement = table ? "tableView" : "collectionView";
        if (element == "prototype") return addPrototype(owner, table, node);
        if (element == "refreshControl") {
            const std::string className = classOr(node, "RefreshControl");
            auto view = buildAs(node, className);
            if (!view) return false;
            // The template may name a class of its own here, so the kind is tested on the built
            // object.
            auto control = std::dynamic_pointer_cast<RefreshControl>(view);
            if (!control) return failed(node, "\"" + className + "\" is not a RefreshControl class");
            owner.setRefreshControl(control);
            return true;
        }
        // Inside a collection view this element fails the test and drops to the error below, whose
        // list of what may be held depends on the owner.
        if (element == "tableHeaderView" && table) {
            auto header = buildAs(node, classOr(node, "View"));
            if (!header) return false;
            table->setTableHeaderView(header);
            return true;
        }
        return failed(node, "<" + ownerElement + "> cannot hold <" + element + ">; it holds " +
                                (table ? "<prototype>, <refreshControl> and <tableHeaderView>"
                                       : "<prototype> and <refreshControl>") +
                                " elements");
    }

    bool addPrototype(CellScrollView& owner, TableView* table, pugi::xml_node node) {
        const std::string identifier = node.attribute("reuseIdentifier").as_string();
        if (identifier.empty()) return failed(node, "a <prototype> needs a reuseIdentifier");
        const std::string cellClass = classOr(node, table ? "TableViewCell" : "CollectionViewCell");
        // buildAs applies the owner's attributes before its children, so a frame given in the
        // template already counts in the width. The static_cast requires that an owner which is
        // not a TableView be a CollectionView; another kind of CellScrollView would need its own
        // branch.
        Size size = table ? Size{table->bounds().width(), table->rowHeight()}
                          : static_cast<CollectionView&>(owner).collectionViewLayout().itemSize;
        if (auto height = node.attribute("height")) {
            auto number = parseLength(height.as_string());
            if (!table || !number)
                return failed(node, std::string("bad prototype height=\"") + height.as_string() +
                                        "\" (rows only: a number of points)");
            // Replaces only the row height: in a table 320 wide with rows of 44, height="60" gives
            // cells of 320 by 60.
            size.height = *number;
        }
        // Built once now, so a mistake shows when the template loads, and kept
        // for the scene's requirement check. Not laid out: nothing looks at
        // its geometry, and laying out measured text in every font of the
        // template, loading each font before any screen needed it.
        SceneBuilder check(document_, nullptr, nullptr);
        auto cell = check.buildCell(node, cellClass, size, false);
        if (!cell) {
            // The nested builder keeps its own error, so the message has to be carried over or the
            // load would fail without a reason.
            error_ = check.error();
            return false;
        }
        // buildCell proves only that the class is some ReusableCell; a grid cell inside a table,
        // or the reverse, is caught here.
        const bool fits = table ? dynamic_cast<TableViewCell*>(cell.get()) != nullptr
                                : dynamic_cast<CollectionViewCell*>(cell.get()) != nullptr;
        if (!fits)
            return failed(node, "prototype class \"" + cellClass + "\" is not a " +
                                    (table ? "TableViewCell" : "CollectionViewCell"));
        auto segue = makePrototypeSegue(node);
        // A null segue also means that the prototype has none, so the error text, not the pointer,
        // tells a mistake apart.
        if (!error_.empty()) return false;
        // Cells hold the segue weakly: the scene's controller owns it. Empty
        // when the prototype has none.
        std::weak_ptr<Object> segueTarget = segue;
        // The key holds the owner's address, so the cell can be looked up only with the very table
        // or grid built here.
        checkedCells_[{&owner, identifier}] = cell;
        // The closure may run after this builder is gone, so it captures no `this`. Its share of
        // the document keeps the tree behind `node` alive, and `size` is copied, so it stays as
        // computed now.
        owner.registerPrototype(identifier, [document = document_, node, cellClass, size, segueTarget] {
            auto made = SceneBuilder(document, nullptr, nullptr).buildCell(node, cellClass, size, true);
            // A weak pointer that was never given a segue counts as expired, so cells of a
            // prototype without one get no selection action. The same test covers a segue that has
            // since been destroyed.
            if (made && !segueTarget.expired()) made->setSelectionAction(segueTarget, kPerformSelector);
            return made;
        });
        return true;
    }

    // The segue a tap on the prototype's cells performs; null when it has
    // none, and on a mistake (error set).
    std::shared_ptr<StoryboardSegueTemplate> makePrototypeSegue(pugi::xml_node node) {
        std::vector<pugi::xml_node> segues;
        for (auto child : elements(node))
            if (std::string(child.name()) == "segue") segues.push_back(child);
        if (segues.empty()) return nullptr;
        if (segues.size() > 1) return fail(segues[1], "a <prototype> holds one segue at most");
        // A table nested inside a prototype is built without a controller, so its own prototypes
        // may not hold segues. Those without a segue have already returned above.
        if (!controller_) return fail(segues[0], "actions and segues cannot be set inside a prototype");
        return makeSegue(segues[0]);
    }

    static std::string classOr(pugi::xml_node node, const std::string& fallback) {
        std::string className = node.attribute("class").as_string();
        return className.empty() ? fallback : className;
    }

    // False means either that the name is not one of these or that its value does not parse.
    // Nothing is set in either case, which lets buildAs try the class's own properties next.
    static bool applyViewProperty(View& view, const std::string& name, const std::string& value) {
        if (name == "frame") {
            auto rect = parseRect(value);
            if (rect) view.setFrame(*rect);
            return rect.has_value();
        }
        if (name == "autoresizingMask") {
            auto mask = parseAutoresizingMask(value);
            if (mask) view.setAutoresizingMask(*mask);
            return mask.has_value();
        }
        if (name == "tag") {
            auto integer = parseInteger(value);
            if (integer) view.setTag(*integer);
            return integer.has_value();
        }
        if (name == "contentMode") {
            auto number = parseNumber(value);
            // The range is tested before the fraction is dropped: 4.7 selects mode 4, while 12.5
            // is refused although it would be cut to 12.
            if (!number || *number < 0 || *number > 12) return false;
            view.setContentMode(static_cast<ContentMode>(static_cast<int>(*number)));
            return true;
        }
        if (name == "alpha") {
            auto number = parseNumber(value);
            if (number) view.setAlpha(*number);
            return number.has_value();
        }
        if (name == "cornerRadius" || name == "borderWidth") {
            auto coordinate = parseCoordinate(value);
            if (!coordinate) return false;
            if (name == "cornerRadius") view.layer().setCornerRadius(*coordinate);
            else view.layer().setBorderWidth(*coordinate);
            return true;
        }
        if (name == "backgroundColor" || name == "borderColor" || name == "tintColor") {
            auto color = parseColor(value);
            if (!color) return false;
            if (name == "backgroundColor") view.setBackgroundColor(*color);
            else if (name == "borderColor") view.layer().setBorderColor(*color);
            else view.setTintColor(*color);
            return true;
        }
        if (name == "hidden" || name == "clipsToBounds" || name == "userInteractionEnabled") {
            auto flag = parseBool(value);
            if (!flag) return false;
            if (name == "hidden") view.setHidden(*flag);
            else if (name == "clipsToBounds") view.setClipsToBounds(*flag);
            else view.setUserInteractionEnabled(*flag);
            return true;
        }
        return false;
    }

    bool connectOutlet(pugi::xml_node node, const std::string& outlet, const std::shared_ptr<Object>& value) {
        // Must come before the controller is used, since builders for prototype cells have none.
        if (!controller_) return failed(node, "outlets cannot be set inside a prototype");
        if (ClassRegistry::shared().setOutlet(*controller_, outlet, value)) return true;
        return failed(node, "outlet \"" + outlet + "\" is not an outlet of " + controller_->className());
    }

    // Needs a controller. attachToControl refuses a missing one before it calls this, and makeItem
    // is reached only while a controller is being configured. A misspelt action is thus reported
    // when the template loads.
    bool checkSelector(pugi::xml_node node, const std::string& selector) {
        if (ClassRegistry::shared().respondsToSelector(*controller_, selector)) return true;
        return failed(node, "\"" + selector + "\" is not an action of " + controller_->className());
    }

    bool configureNavigationItem(pugi::xml_node node) {
        auto& item = *controller_->navigationItem();
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name(), value = attribute.value();
            if (name == "title") {
                controller_->setTitle(value);
            } else if (name == "backButtonTitle") {
                item.setBackButtonTitle(value);
            } else if (name == "hidesNavigationBar" && parseBool(value)) {
                // The condition asks whether a flag was parsed, not whether it is true, so a value
                // that parses to false is set as well. One that does not parse ends in the error
                // branch.
                item.setHidesNavigationBar(*parseBool(value));
            } else {
                return failed(node, "bad or unknown property " + name + "=\"" + value + "\" for navigationItem");
            }
        }
        // An item without a placement goes to the right; makeItem has refused any value other than
        // left and right. Both lists are handed over even when empty, and each keeps the order of
        // the document.
        std::vector<std::shared_ptr<BarButtonItem>> left, right;
        for (auto itemNode : elements(node)) {
            auto barItem = makeItem(itemNode, true);
            if (!barItem) return false;
            (std::string(itemNode.attribute("placement").as_string()) == "left" ? left : right).push_back(barItem);
        }
        item.setLeftBarButtonItems(std::move(left));
        item.setRightBarButtonItems(std::move(right));
        return true;
    }

    // A bar button item's side of the navigation bar.
    static bool isPlacement(const std::string& name, const std::string& value, bool inNavigationItem) {
        // False for a toolbar item, so a placement there is reported as an unknown property.
        return name == "placement" && inNavigationItem && (value == "left" || value == "right");
    }

    std::shared_ptr<BarButtonItem> makeItem(pugi::xml_node node, bool inNavigationItem) {
        if (std::string(node.name()) != "barButtonItem")
            return fail(node, std::string("unknown element <") + node.name() + "> among bar button items");
        // A view inside is the item's custom view, built like any view of the scene.
        std::vector<pugi::xml_node> views;
        // Segues are left out because they belong to an ordinary item and are handled after its
        // attributes.
        for (auto child : elements(node))
            if (std::string(child.name()) != "segue") views.push_back(child);
        if (!views.empty()) return makeCustomViewItem(node, views, inNavigationItem);
        static const std::map<std::string, BarButtonItem::Kind> kinds{{"plain", BarButtonItem::Kind::Plain},
                                                                      {"done", BarButtonItem::Kind::Done},
                                                                      {"flexibleSpace", BarButtonItem::Kind::FlexibleSpace}};
        // A missing style counts as plain. The message below is reached only when the attribute is
        // present, so it needs no default.
        auto kind = kinds.find(node.attribute("style").as_string("plain"));
        if (kind == kinds.end())
            return fail(node, std::string("bad style=\"") + node.attribute("style").as_string() + "\" for barButtonItem");
        // The controller is the target to begin with, which suits an action attribute; a segue
        // child replaces it at the end.
        auto item = std::make_shared<BarButtonItem>(kind->second, "", controller_->weak_from_this(), "");
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name(), value = attribute.value();
            if (name == "style") continue;
            if (name == "title") {
                item->setTitle(value);
            } else if (name == "image") {
                auto image = parseImage(value);
                // parseImage tells only that there is no picture; imageProblem supplies the words
                // for why.
                if (!image) return fail(node, imageProblem(value));
                item->setImage(*image);
            } else if (name == "action") {
                if (!checkSelector(node, value)) return nullptr;
                item->setAction(value);
            } else if (name == "outlet") {
                if (!connectOutlet(node, value, item)) return nullptr;
                item->setOutletName(value);
            } else if (!isPlacement(name, value, inNavigationItem)) {
                return fail(node, "bad or unknown property " + name + "=\"" + value + "\" for barButtonItem");
            }
        }
        for (auto child : elements(node)) {
            // Only segues are left among the children here. The first one sets the item's action,
            // so a second one fails this same test, just as a segue beside an action attribute
            // does.
            if (!item->action().empty()) return fail(child, "a bar button item has an action or a segue, not both");
            auto segue = makeSegue(child);
            if (!segue) return nullptr;
            item->setTarget(segue);
            item->setAction(kPerformSelector);
        }
        return item;
    }

    // An item showing the one view among `children`; it takes only an outlet
    // and (in a navigation item) a placement.
    std::shared_ptr<BarButtonItem> makeCustomViewItem(pugi::xml_node node, const std::vector<pugi::xml_node>& children,
                                                      bool inNavigationItem) {
        // `children` leaves out segues, so all elements are counted as well: one view beside one
        // segue gives 1 and 2, and is refused.
        if (children.size() > 1 || elements(node).size() > 1)
            return fail(node, "a bar button item with a view holds that view only");
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name(), value = attribute.value();
            if (name != "outlet" && !isPlacement(name, value, inNavigationItem))
                return fail(node, "bad or unknown property " + name + "=\"" + value +
                                      "\" for a barButtonItem with a view (it takes an outlet)");
        }
        // The view goes through the ordinary path, so it may have its own outlet, and controls in
        // it their own actions, apart from the outlet of the item.
        auto view = build(children.front());
        if (!view) return nullptr;
        auto item = BarButtonItem::withCustomView(view);
        if (auto outlet = node.attribute("outlet")) {
            if (!connectOutlet(node, outlet.as_string(), item)) return nullptr;
            item->setOutletName(outlet.as_string());
        }
        return item;
    }

    bool attachToControl(View& view, pugi::xml_node node) {
        if (!controller_) return failed(node, "actions and segues cannot be set inside a prototype");
        auto* control = dynamic_cast<Control*>(&view);
        if (!control) return failed(node, std::string("<") + node.name() + "> belongs in a control");
        if (std::string(node.name()) == "segue") {
            auto segue = makeSegue(node);
            // makeSegue has already added the segue to the controller, so the control is only
            // given it as a target. On failure the error is set and the control is left alone.
            if (segue) control->addTarget(segue, kPerformSelector, ControlEvent::TouchUpInside);
            return static_cast<bool>(segue);
        }
        std::string selector = node.attribute("selector").as_string();
        ControlEvents events = ControlEvent::TouchUpInside;
        // Without an event attribute the action is sent on TouchUpInside. A given number is used
        // as the whole event mask, and one below 1 is refused.
        if (auto event = node.attribute("event")) {
            auto mask = parseCount(event.as_string());
            if (!mask || *mask < 1)
                return failed(node, std::string("bad event=\"") + event.as_string() + "\" for action");
            events = static_cast<ControlEvents>(*mask);
        }
        if (!checkSelector(node, selector)) return false;
        // The controller has to be owned by a shared_ptr, as those from makeController are;
        // shared_from_this throws otherwise.
        control->addTarget(controller_->shared_from_this(), selector, events);
        return true;
    }

    std::shared_ptr<StoryboardSegueTemplate> makeSegue(pugi::xml_node node) {
        static const std::map<std::string, SegueKind> kinds{{"show", SegueKind::Show},
                                                            {"present", SegueKind::Present},
                                                            {"popover", SegueKind::Popover},
                                                            {"custom", SegueKind::Custom}};
        std::string kindName = node.attribute("kind").as_string();
        std::string className = node.attribute("class").as_string();
        std::string destination = node.attribute("destination").as_string();
        auto kind = kinds.find(kindName);
        if (kind == kinds.end()) return fail(node, "unknown segue kind \"" + kindName + "\"");
        // Refused when both sides are equal. A custom segue without a class gives true and true, a
        // show segue with a class gives false and false; a show segue without one gives false and
        // true and passes.
        if ((kind->second == SegueKind::Custom) == className.empty())
            return fail(node, "a custom segue, and only a custom one, names its class");
        // All scenes are indexed before any builder runs, so a segue may lead to a scene that
        // comes later in the document, or back to its own.
        if (!document_->scenes.count(destination))
            return fail(node, "segue destination \"" + destination + "\" is not a scene");
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name();
            if (name != "kind" && name != "class" && name != "destination" && name != "identifier")
                return fail(node, "unknown property " + name + " for segue");
        }
        auto source = controller_->sharedAs<ViewController>();
        auto segue = std::make_shared<StoryboardSegueTemplate>(node.attribute("identifier").as_string(), kind->second,
                                                               className, destination, storyboard_, source);
        // A trial run: a segue is made from the controller to itself and dropped, just to learn
        // whether the class can be created. It comes before addSegueTemplate, so a template that
        // fails is not added.
        if (!segue->makeSegue(source, source))
            return fail(node, "\"" + className + "\" is not a registered segue class");
        // Segues of the scene and its bar items are added before those inside the root view,
        // because configureController runs before the views are built.
        controller_->addSegueTemplate(segue);
        return segue;
    }

    // The same as fail, for methods that answer with a bool.
    bool failed(pugi::xml_node node, const std::string& message) {
        fail(node, message);
        return false;
    }

    // Keeps the first message and ignores later ones. The null it returns converts to whichever
    // shared pointer the calling method returns, so an error can be set and returned in one
    // statement.
    std::nullptr_t fail(pugi::xml_node node, const std::string& message) {
        if (error_.empty())
            error_ = document_->fileName + ": scene element at offset " + std::to_string(node.offset_debug()) + ": " +
                     message;
        return nullptr;
    }

    std::shared_ptr<const Storyboard::Document> document_;
    // Handed on to segue templates. Null in builders for prototype cells, which make no segues.
    std::shared_ptr<Storyboard> storyboard_;
    // Not owned: the caller keeps the controller alive while the builder works. Null inside a
    // prototype.
    ViewController* controller_;
    // The cells addPrototype built, by table or grid and reuse identifier; a
    // prototype registered again replaces the earlier, as in the table.
    std::map<std::pair<const CellScrollView*, std::string>, std::shared_ptr<ReusableCell>> checkedCells_;
    std::string error_;
};

// Checks a navigation controller scene; returns an error line or nothing.
std::string checkNavigationScene(const Storyboard::Document& document, const std::string& id, pugi::xml_node scene) {
    const std::string where = document.fileName + ": scene \"" + id + "\": ";
    // The controller is made only to test the class and is dropped at once.
    if (!makeController(scene))
        return where + "\"" + scene.attribute("class").as_string() +
               "\" is not a registered navigation controller class";
    std::string root = scene.attribute("root").as_string();
    auto rootScene = document.scenes.find(root);
    if (rootScene == document.scenes.end()) return where + "root \"" + root + "\" is not a scene";
    // Besides refusing nested navigation, this keeps instantiateViewControllerForScene from
    // calling itself forever when two navigation scenes name each other as root.
    if (isNavigationScene(rootScene->second)) return where + "root \"" + root + "\" is a navigation controller";
    if (!elements(scene).empty()) return where + "a navigation controller scene holds no views";
    return "";
}

// The first element nested more than Storyboard::kMaxNesting deep, in
// document order; empty when there is none. Walks without recursing, as the
// document may be nested far deeper than a stack allows.
pugi::xml_node elementNestedTooDeep(const pugi::xml_document& xml) {
    // The depth of `node`: top-level nodes are at 1 and each step down adds one. With a limit of
    // 2, the innermost of three nested elements is at depth 3 and is returned.
    int depth = 1;
    for (pugi::xml_node node = xml.first_child(); node;) {
        if (node.type() == pugi::node_element && depth > Storyboard::kMaxNesting) return node;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Past the document node the
        // parent is empty, which ends both this loop and the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    return {};
}

}  // namespace

Storyboard::~Storyboard() = default;

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name, std::string& error) {
    const std::string fileName = name + ".storyboard";
    // A name such as "Main" looks up the resource Main of type storyboard, and errors call it
    // Main.storyboard.
    auto contents = Bundle::mainBundle().contentsOfResource(name, "storyboard");
    if (!contents) {
        error = "cannot read the screen template " + fileName + " in " + Bundle::mainBundle().root().string();
        return nullptr;
    }
    return storyboardWithData(fileName, *contents, error);
}

// A null result is the sign of failure, with the reason in `error`. After a success `error` may
// still hold what it held before, so it should not be tested instead.
std::shared_ptr<Storyboard> Storyboard::storyboardWithData(const std::string& fileName, std::string_view bytes,
                                                           std::string& error) {
    auto document = std::make_shared<Document>();
    document->fileName = fileName;
    // load_buffer parses a copy of its own, so `bytes` need not outlive this call.
    auto parsed = document->xml.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        error = document->fileName + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return nullptr;
    }
    // Before anything walks the elements recursively.
    if (auto deep = elementNestedTooDeep(document->xml)) {
        error = document->fileName + ": element <" + deep.name() + "> at offset " +
                std::to_string(deep.offset_debug()) + " is nested more than " + std::to_string(kMaxNesting) + " deep";
        return nullptr;
    }
    // Without a storyboard element this node is empty: it has no scenes and no attributes, and the
    // document is then refused by the initialScene test below.
    auto root = document->xml.child("storyboard");
    document->initialScene = root.attribute("initialScene").as_string();
    for (auto scene : root.children("scene")) {
        std::string id = scene.attribute("id").as_string();
        if (id.empty() || document->scenes.count(id)) {
            error = document->fileName + ": every scene needs its own id";
            return nullptr;
        }
        document->scenes[id] = scene;
        // Identifiers are optional. When two scenes share one, the later in the document is the
        // one found.
        if (auto identifier = scene.attribute("identifier")) document->identifiers[identifier.as_string()] = id;
    }
    // An empty id was refused above, so a missing initialScene attribute fails here too.
    if (!document->scenes.count(document->initialScene)) {
        error = document->fileName + ": initialScene \"" + document->initialScene + "\" is not a scene";
        return nullptr;
    }

    // Made before the scenes are checked, because the builders pass the storyboard to the segue
    // templates. It is dropped with them if a check fails.
    std::shared_ptr<Storyboard> board(new Storyboard());
    board->document_ = std::move(document);
    const auto& scenes = board->document_->scenes;
    // Gives the requirement check a bare controller for any scene, without configuring it or
    // building views, so checking scenes that lead to each other does not go round in circles.
    auto controllerOfScene = [&scenes](const std::string& sceneId) -> std::shared_ptr<ViewController> {
        auto scene = scenes.find(sceneId);
        return scene == scenes.end() ? nullptr : makeController(scene->second);
    };
    // Build every scene once, so a mistake in the template shows at start-up.
    for (const auto& [id, scene] : board->document_->scenes) {
        if (isNavigationScene(scene)) {
            error = checkNavigationScene(*board->document_, id, scene);
            if (!error.empty()) return nullptr;
            continue;
        }
        auto controller = makeController(scene);
        if (!controller) {
            error = board->document_->fileName + ": scene \"" + id + "\": \"" + scene.attribute("class").as_string() +
                    "\" is not a registered controller class";
            return nullptr;
        }
        // Used for the whole scene, as the requirement check later asks it for the prototype cells
        // it built.
        SceneBuilder builder(board->document_, board, controller.get());
        auto viewNode = rootViewNode(scene);
        if (!builder.configureController(scene)) {
            error = builder.error();
            return nullptr;
        }
        std::shared_ptr<View> rootView;
        if (viewNode) {
            rootView = builder.build(viewNode);
            if (!rootView) {
                error = builder.error();
                return nullptr;
            }
        }
        // A scene without a root view still owes its class what it needs.
        auto problem = rootView ? controller->rootViewProblem(*rootView) : "";
        // Must follow the building, which connects the outlets, adds the segues and fills the
        // checked cells that are looked at here. A problem with the root view is reported first
        // and skips this check.
        if (problem.empty())
            problem = sceneRequirementProblem(
                *controller, rootView.get(), board->document_->identifiers, controllerOfScene,
                [&builder](const CellScrollView& cells, const std::string& identifier) {
                    // Capturing the builder by reference is enough, since the check calls this
                    // before it returns and does not keep it.
                    return builder.checkedCell(cells, identifier);
                });
        if (!problem.empty()) {
            error = board->document_->fileName + ": scene \"" + id + "\": " + controller->className() + " " + problem;
            return nullptr;
        }
    }
    return board;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerForScene(const std::string& sceneId) {
    auto found = document_->scenes.find(sceneId);
    if (found == document_->scenes.end()) return nullptr;
    pugi::xml_node scene = found->second;
    // The template was checked when it loaded, so the class is a controller
    // of the scene's kind and configuring succeeds.
    auto controller = makeController(scene);
    // Remembers the scene, so that loadViewForController can find the root view element later by
    // the controller's sceneId.
    controller->setStoryboardScene(shared_from_this(), sceneId);
    if (isNavigationScene(scene)) {
        // The load refused a root that is itself a navigation scene, so this calls itself one
        // level deep at most. The root controller is made in full before it is handed over.
        static_cast<NavigationController&>(*controller)
            .setViewControllers({instantiateViewControllerForScene(scene.attribute("root").as_string())}, false);
        return controller;
    }
    // Sets only the content size, navigation item, toolbar items and the scene's own segues; no
    // view is built yet.
    SceneBuilder(document_, shared_from_this(), controller.get()).configureController(scene);
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    return instantiateViewControllerForScene(document_->initialScene);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
    auto found = document_->identifiers.find(identifier);
    // An unknown identifier gives null, as an unknown scene id does.
    return found == document_->identifiers.end() ? nullptr : instantiateViewControllerForScene(found->second);
}

void Storyboard::loadViewForController(ViewController& controller) {
    auto scene = document_->scenes.find(controller.sceneId());
    // An unknown scene, or one without a root view element, leaves the controller as it was, with
    // no view set from here.
    if (scene == document_->scenes.end()) return;
    auto node = rootViewNode(scene->second);
    if (!node) return;
    // Outlets, actions and segues written on the views are tied to this controller now, in
    // addition to what configureController set when it was instantiated.
    SceneBuilder builder(document_, shared_from_this(), &controller);
    // The template was checked when it loaded, so building succeeds.
    auto view = builder.build(node);
    if (!view) return;
    // Replaces the root view's template frame with the screen's bounds, and only after its parts
    // were added with frames written for the template's size.
    view->setFrame(Screen::mainScreen().bounds());
    // Comes last, so the controller's outlets are already connected when it receives the view.
    controller.setView(view);
}

}  // namespace ui
