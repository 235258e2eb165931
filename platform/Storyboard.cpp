/*
 * Loads an XML screen template and makes controllers and view trees from it on demand.
 * storyboardWithName parses the file, indexes its scenes and builds them once as a trial, throwing
 * the results away. Afterwards instantiateScene makes a controller without a view, and
 * loadViewForController builds the view for it later. SceneBuilder does the building in both
 * cases, recursing through the nodes and keeping the first error. The parsed document is shared
 * between storyboard, builders and prototype factories, because the nodes they use are handles
 * into it.
 */
#include "platform/Storyboard.h"

#include <pugixml.hpp>

#include <map>
#include <set>

#include "platform/Bundle.h"
#include "platform/ClassRegistry.h"
#include "platform/CollectionView.h"
#include "platform/CollectionViewCell.h"
#include "platform/RefreshControl.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TemplateValue.h"
#include "platform/View.h"
#include "platform/ViewController.h"

namespace ui {

// The nodes in scenes point into xml, so they are valid just as long as this object lives; whoever
// keeps a node must keep the document too.
struct Storyboard::Document {
    std::string fileName;
    pugi::xml_document xml;
    std::string initialScene;
    std::map<std::string, pugi::xml_node> scenes;       // by scene id
    std::map<std::string, std::string> identifiers;     // identifier -> scene id
};

namespace {

// The class built for an element that has no class attribute. An explicit class bypasses this
// table, so even an element name not listed here is accepted then.
const std::map<std::string, std::string>& elementClasses() {
    static const std::map<std::string, std::string> classes{{"view", "View"},
                                                            {"label", "Label"},
                                                            {"button", "Button"},
                                                            {"imageView", "ImageView"},
                                                            {"textField", "TextField"},
                                                            {"tableView", "TableView"},
                                                            {"collectionView", "CollectionView"}};
    return classes;
}

// Builds views from template nodes; collects the first error.
class SceneBuilder {
public:
    // Outlets go to `controller`; there is none inside a prototype, where
    // outlets are refused.
    SceneBuilder(std::shared_ptr<const Storyboard::Document> document, ViewController* controller)
        : document_(std::move(document)), controller_(controller) {}

    std::shared_ptr<View> build(pugi::xml_node node) {
        std::string className = node.attribute("class").as_string();
        if (className.empty()) {
            auto known = elementClasses().find(node.name());
            if (known == elementClasses().end()) return fail(node, std::string("unknown element <") + node.name() + ">");
            className = known->second;
        }
        return buildAs(node, className);
    }

    // A cell made from a prototype node, `size` large.
    std::shared_ptr<ReusableCell> buildCell(pugi::xml_node node, const std::string& className, Size size) {
        auto view = buildAs(node, className);
        if (!view) return nullptr;
        auto cell = std::dynamic_pointer_cast<ReusableCell>(view);
        if (!cell) return fail(node, "prototype class \"" + className + "\" is not a cell class");
        // The size is set after the prototype's attributes, so it overrides a frame given there.
        // Layout runs at once so that the cell is handed out with its parts in place.
        cell->setFrame({{0, 0}, size});
        cell->layoutIfNeeded();
        return cell;
    }

    const std::string& error() const { return error_; }

private:
    std::shared_ptr<View> buildAs(pugi::xml_node node, const std::string& className) {
        // The cast also turns away a registered class that is not a view.
        auto view = std::dynamic_pointer_cast<View>(ClassRegistry::shared().create(className));
        if (!view) return fail(node, "\"" + className + "\" is not a registered view class");

        // Attributes are applied before children are added, which addPrototype relies on when it
        // reads the table's width and row height.
        for (auto attribute : node.attributes()) {
            std::string name = attribute.name(), value = attribute.value();
            // addPrototype reads these two attributes itself; without the exception they would be
            // reported as unknown properties.
            if (name == "class" || (std::string(node.name()) == "prototype" && isPrototypeAttribute(name))) continue;
            if (name == "outlet") {
                if (!controller_) return fail(node, "outlets cannot be set inside a prototype");
                if (!ClassRegistry::shared().setOutlet(*controller_, value, view))
                    return fail(node, "outlet \"" + value + "\" is not an outlet of " + controller_->className());
                view->setOutletName(value);
                continue;
            }
            // Properties common to views are tried first and the class registry second. A
            // malformed common value such as alpha="x" therefore also passes through the registry
            // before it is reported.
            if (!applyViewProperty(*view, name, value) &&
                !ClassRegistry::shared().setProperty(*view, className, name, value))
                return fail(node, "bad or unknown property " + name + "=\"" + value + "\" for " + className);
        }
        // A cell's parts go into its content view.
        auto cell = std::dynamic_pointer_cast<ReusableCell>(view);
        auto* cells = dynamic_cast<CellScrollView*>(view.get());
        for (auto child : node.children()) {
            // Skips text and XML comments between the elements.
            if (child.type() != pugi::node_element) continue;
            // In a table or collection view the children are parts with a special role, not
            // ordinary subviews.
            if (cells) {
                if (!addCellScrollViewPart(*cells, child)) return nullptr;
                continue;
            }
            auto subview = build(child);
            // One bad child abandons the whole tree; the error already recorded names the child,
            // so nothing is added here.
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
        auto* table = dynamic_cast<TableView*>(&owner);
        // Taken from the object's type and not from the XML element, so messages stay right for an
        // element that names a table class through its class attribute.
        const std::string ownerElement = table ? "tableView" : "collectionView";
        if (element == "prototype") return addPrototype(owner, table, node);
        if (element == "refreshControl") {
            const std::string className = classOr(node, "RefreshControl");
            auto view = buildAs(node, className);
            // buildAs has already recorded the reason, so there is nothing to reject here.
            if (!view) return false;
            auto control = std::dynamic_pointer_cast<RefreshControl>(view);
            if (!control) return reject(node, "\"" + className + "\" is not a RefreshControl class");
            owner.setRefreshControl(control);
            return true;
        }
        // Inside a collection view this element falls through to the rejection below, whose text
        // lists what the owner does accept.
        if (element == "tableHeaderView" && table) {
            auto header = buildAs(node, classOr(node, "View"));
            if (!header) return false;
            table->setTableHeaderView(header);
            return true;
        }
        return reject(node, "<" + ownerElement + "> cannot hold <" + element + ">; it holds " +
                                (table ? "<prototype>, <refreshControl> and <tableHeaderView>"
                                       : "<prototype> and <refreshControl>") +
                                " elements");
    }

    bool addPrototype(CellScrollView& owner, TableView* table, pugi::xml_node node) {
        const std::string identifier = node.attribute("reuseIdentifier").as_string();
        if (identifier.empty()) return reject(node, "a <prototype> needs a reuseIdentifier");
        const std::string cellClass = classOr(node, table ? "TableViewCell" : "CollectionViewCell");
        // A row takes the table's width and row height as they stand now; a collection cell takes
        // the layout's item size. The owner's own attributes have been applied by this point.
        Size size = table ? Size{table->bounds().width(), table->rowHeight()}
                          : static_cast<CollectionView&>(owner).collectionViewLayout().itemSize;
        if (auto height = node.attribute("height")) {
            auto number = parseNumber(height.as_string());
            // A height is accepted for table rows alone: height="60" replaces the row height and
            // keeps the width, while in a collection view even a valid number is rejected.
            if (!table || !number || *number < 0)
                return reject(node, std::string("bad prototype height=\"") + height.as_string() +
                                        "\" (rows only: a number of points)");
            size.height = *number;
        }
        // Built once now, so a mistake shows when the template loads.
        SceneBuilder check(document_, nullptr);
        auto cell = check.buildCell(node, cellClass, size);
        if (!cell) {
            // The trial builder keeps its own error, which is copied as it is; passing it through
            // reject would put a second file name and offset in front.
            error_ = check.error();
            return false;
        }
        // buildCell accepts every kind of reusable cell, so a collection cell class inside a table
        // gets as far as this test.
        const bool fits = table ? dynamic_cast<TableViewCell*>(cell.get()) != nullptr
                                : dynamic_cast<CollectionViewCell*>(cell.get()) != nullptr;
        if (!fits)
            return reject(node, "prototype class \"" + cellClass + "\" is not a " +
                                    (table ? "TableViewCell" : "CollectionViewCell"));
        // The factory outlives this builder, so it captures by value. The shared document keeps
        // the node valid, and the size stays as computed here even if the table is resized later.
        // Each call uses a new builder and gives null when building fails.
        owner.registerPrototype(identifier, [document = document_, node, cellClass, size] {
            return SceneBuilder(document, nullptr).buildCell(node, cellClass, size);
        });
        return true;
    }

    static std::string classOr(pugi::xml_node node, const std::string& fallback) {
        std::string className = node.attribute("class").as_string();
        return className.empty() ? fallback : className;
    }

    // False means either an unknown name or a value that does not parse; the view is unchanged in
    // both cases, and buildAs goes on to the class registry.
    static bool applyViewProperty(View& view, const std::string& name, const std::string& value) {
        if (name == "frame") {
            auto rect = parseRect(value);
            if (rect) view.setFrame(*rect);
            return rect.has_value();
        }
        if (name == "tag") {
            auto number = parseNumber(value);
            // The cast drops a fraction: tag="2.9" gives 2.
            if (number) view.setTag(static_cast<std::int64_t>(*number));
            return number.has_value();
        }
        if (name == "contentMode") {
            auto number = parseNumber(value);
            // The range is tested before the conversion, so 12.5 is refused although it would
            // truncate to 12, while 3.7 is accepted as 3.
            if (!number || *number < 0 || *number > 12) return false;
            view.setContentMode(static_cast<ContentMode>(static_cast<int>(*number)));
            return true;
        }
        if (name == "alpha" || name == "cornerRadius" || name == "borderWidth") {
            // One parse serves all three names, and nothing is set unless it succeeds.
            auto number = parseNumber(value);
            if (!number) return false;
            if (name == "alpha") view.setAlpha(*number);
            else if (name == "cornerRadius") view.layer().setCornerRadius(*number);
            else view.layer().setBorderWidth(*number);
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

    // Keeps the first error; null for functions that return a view.
    std::nullptr_t fail(pugi::xml_node node, const std::string& message) {
        // The offset is the node's position in the parsed text, which leads to the element even
        // when it has no identifying attribute.
        if (error_.empty())
            error_ = document_->fileName + ": scene element at offset " + std::to_string(node.offset_debug()) + ": " +
                     message;
        return nullptr;
    }
    // The counterpart of fail for functions that return a bool.
    bool reject(pugi::xml_node node, const std::string& message) {
        fail(node, message);
        return false;
    }

    std::shared_ptr<const Storyboard::Document> document_;
    // Not owned: the controller has to outlive the builder.
    ViewController* controller_;
    std::string error_;
};

pugi::xml_node rootViewNode(pugi::xml_node scene) {
    // The first element is the root view and later ones are ignored. A scene without elements
    // gives an empty node, which tests as false.
    for (auto child : scene.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

}  // namespace

Storyboard::~Storyboard() = default;

// On failure returns null with the reason in error; on success error is left as it was.
std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name, std::string& error) {
    auto document = std::make_shared<Document>();
    document->fileName = name + ".storyboard";
    auto contents = Bundle::mainBundle().contentsOfResource(name, "storyboard");
    if (!contents) {
        error = "cannot read the screen template " + document->fileName + " in " + Bundle::mainBundle().root().string();
        return nullptr;
    }
    // load_buffer parses its own copy of the text, so contents may go away while the document
    // lives on.
    auto parsed = document->xml.load_buffer(contents->data(), contents->size());
    if (!parsed) {
        error = document->fileName + ": " + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return nullptr;
    }
    // A file without a <storyboard> element gives an empty node here, not an error. No scenes are
    // indexed then, and the initialScene test below rejects the file.
    auto root = document->xml.child("storyboard");
    document->initialScene = root.attribute("initialScene").as_string();
    for (auto scene : root.children("scene")) {
        std::string id = scene.attribute("id").as_string();
        if (id.empty() || document->scenes.count(id)) {
            error = document->fileName + ": every scene needs its own id";
            return nullptr;
        }
        document->scenes[id] = scene;
        // The identifier is optional; if two scenes share one, the later scene is the one found.
        if (auto identifier = scene.attribute("identifier")) document->identifiers[identifier.as_string()] = id;
    }
    if (!document->scenes.count(document->initialScene)) {
        error = document->fileName + ": initialScene \"" + document->initialScene + "\" is not a scene";
        return nullptr;
    }

    // Must be owned by a shared_ptr, because instantiateScene calls shared_from_this.
    std::shared_ptr<Storyboard> board(new Storyboard());
    board->document_ = std::move(document);
    // Build every scene once, so a mistake in the template shows at start-up.
    for (const auto& [id, scene] : board->document_->scenes) {
        std::string className = scene.attribute("class").as_string();
        // This controller exists for the trial alone: it receives the outlets, judges the finished
        // tree and is released at the end of the pass.
        auto controller = std::dynamic_pointer_cast<ViewController>(ClassRegistry::shared().create(className));
        if (!controller) {
            error = board->document_->fileName + ": scene \"" + id + "\": \"" + className +
                    "\" is not a registered controller class";
            return nullptr;
        }
        SceneBuilder builder(board->document_, controller.get());
        auto node = rootViewNode(scene);
        // A scene may leave out its view; loadViewForController then sets none.
        if (!node) continue;
        auto root = builder.build(node);
        if (!root) {
            error = builder.error();
            return nullptr;
        }
        // Asked after the build, when the tree is complete and the outlets are set. An empty
        // string means no objection.
        if (auto problem = controller->rootViewProblem(*root); !problem.empty()) {
            error = board->document_->fileName + ": scene \"" + id + "\": " + className + " " + problem;
            return nullptr;
        }
    }
    return board;
}

// Makes the controller alone and tells it its storyboard and scene id, the id by which
// loadViewForController later finds the template. Null for an unknown scene or a class that is not
// a controller.
std::shared_ptr<ViewController> Storyboard::instantiateScene(const std::string& sceneId) {
    auto scene = document_->scenes.find(sceneId);
    if (scene == document_->scenes.end()) return nullptr;
    auto controller = std::dynamic_pointer_cast<ViewController>(
        ClassRegistry::shared().create(scene->second.attribute("class").as_string()));
    if (controller) controller->setStoryboardScene(shared_from_this(), sceneId);
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    return instantiateScene(document_->initialScene);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
    // Identifiers lead to scene ids, not to nodes, so both ways of asking end in instantiateScene.
    auto found = document_->identifiers.find(identifier);
    return found == document_->identifiers.end() ? nullptr : instantiateScene(found->second);
}

void Storyboard::loadViewForController(ViewController& controller) {
    auto scene = document_->scenes.find(controller.sceneId());
    // Here and below, when there is nothing to build, the method returns quietly and sets no view.
    if (scene == document_->scenes.end()) return;
    auto node = rootViewNode(scene->second);
    if (!node) return;
    SceneBuilder builder(document_, &controller);
    // The template was checked when it loaded, so building succeeds.
    auto view = builder.build(node);
    if (!view) return;
    // A root view fills the screen whatever frame the template gave it, and has that size before
    // the controller receives it.
    view->setFrame(Screen::mainScreen().bounds());
    controller.setView(view);
}

}  // namespace ui
