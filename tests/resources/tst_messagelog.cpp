#include "resources/messagelog_p.h"
#include "resourcesupport.h"

#include <QLocale>
#include <QTest>

#include <array>
#include <climits>
#include <cstddef>
#include <type_traits>
#include <utility>

#ifdef Q_OS_LINUX
#  include <sys/mman.h>
#endif

using namespace ovelin;
using namespace Qt::StringLiterals;

using Message = SceneResourceTracker::Message;

static_assert(std::is_same_v<decltype(Message::ownerAddress), QString>);
static_assert(std::is_same_v<decltype(Message::geometry), QString>);
static_assert(std::is_same_v<decltype(Message::className), QString>);
static_assert(std::is_same_v<decltype(Message::objectName), QString>);
static_assert(std::is_same_v<decltype(Message::status), QString>);
static_assert(std::is_same_v<decltype(Message::type), QString>);
static_assert(std::is_same_v<decltype(Message::source), QString>);
static_assert(std::is_same_v<decltype(Message::id), qint32>);
static_assert(std::is_same_v<decltype(Message::event), Message::Event>);
static_assert(offsetof(Message, ownerAddress) == 0);
static_assert(offsetof(Message, geometry) == sizeof(QString));
static_assert(offsetof(Message, className) == 2 * sizeof(QString));
static_assert(offsetof(Message, objectName) == 3 * sizeof(QString));
static_assert(offsetof(Message, status) == 4 * sizeof(QString));
static_assert(offsetof(Message, type) == 5 * sizeof(QString));
static_assert(offsetof(Message, source) == 6 * sizeof(QString));
static_assert(offsetof(Message, id) == 7 * sizeof(QString));
static_assert(offsetof(Message, event) == 7 * sizeof(QString) + 4);

static_assert(std::is_aggregate_v<Message>, "the record has no constructor of its own");
static_assert(std::is_copy_constructible_v<Message> && std::is_copy_assignable_v<Message>);
static_assert(std::is_nothrow_move_constructible_v<Message>);
static_assert(std::is_nothrow_move_assignable_v<Message>);
static_assert(std::is_nothrow_destructible_v<Message>);
static_assert(!std::is_polymorphic_v<Message>);

static_assert(sizeof(Message::Event) == 4);
static_assert(Message::Registered == 1);
static_assert(Message::Updated == 2);
static_assert(Message::StatusChanged == 3);
static_assert(Message::Unregistered == 4);

static_assert(std::is_same_v<decltype(&SceneResourceTracker::messages),
                             QList<Message> (SceneResourceTracker::*)() const>);

class Poster : public Item
{
    Q_OBJECT
};

namespace guide {

class Card : public QObject
{
    Q_OBJECT
};

} // namespace guide

namespace {

constexpr int logCap = 100;

using Operation = void (*)(SceneResourceTracker &, PlainOwner &);

// A class name that is not ASCII. moc accepts no such name, so the table is written by hand.
struct ClassNameTable
{
    std::array<uint, 2> offsetAndSize;
    std::array<char, 15> text;
};
constexpr ClassNameTable cyrillicNames = {
    {sizeof(cyrillicNames.offsetAndSize), 14},
    {'\xD0', '\x9F', '\xD0', '\xBB', '\xD0', '\xB0', '\xD0', '\xBA', '\xD0', '\xB0', '\xD1', '\x82',
     '4', '2', '\0'},
};

class CyrillicObject : public QObject
{
public:
    const QMetaObject *metaObject() const override
    {
        static const QMetaObject meta = [] {
            QMetaObject result = QObject::staticMetaObject;
            result.d.stringdata = cyrillicNames.offsetAndSize.data();
            return result;
        }();
        return &meta;
    }
};

// An owner whose object is the given one.
class OwnerOf : public PlainOwner
{
public:
    explicit OwnerOf(QObject *answer)
        : m_answer(answer)
    {
    }
    QObject *resourceOwnerObject() override { return m_answer; }

private:
    QObject *m_answer;
};

// An owner that reacts when it is asked for its object.
class AskedOwner : public PlainOwner
{
public:
    QObject *resourceOwnerObject() override
    {
        if (const auto reaction = std::exchange(onAsked, nullptr))
            reaction();
        return PlainOwner::resourceOwnerObject();
    }

    std::function<void()> onAsked;
};

QString expectedAddress(const QObject *object)
{
    return u"0x"_s
           + QString::number(reinterpret_cast<quintptr>(object), 16).rightJustified(8, u'0');
}

QList<int> events(const SceneResourceTracker &tracker)
{
    QList<int> result;
    for (const Message &message : tracker.messages())
        result.append(message.event);
    return result;
}

QList<int> messageIds(const SceneResourceTracker &tracker)
{
    QList<int> result;
    for (const Message &message : tracker.messages())
        result.append(message.id);
    return result;
}

} // namespace

class tst_MessageLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // when messages are written
    void isDisabledByDefault();
    void composesNothingWhileDisabled();
    void enablingRecoversNoEvents();
    void disablingKeepsMessages();
    void enablingAndDisablingEmitNothing();
    void eachOperationWritesItsEvent();
    void writesAMessageWhoseOwnerClearsTheLog();
    void writesAMessageWhoseOwnerUnregisters();
    void otherOperationsWriteNothing();
    void writesOneMessagePerResourceInListOrder();
    void announcesMessagesBeforeOtherSignals();

    // what a message shows
    void registeredImage();
    void firstMessageShowsNullGeometry();
    void showsTheType_data();
    void showsTheType();
    void showsTheStatus_data();
    void showsTheStatus();
    void showsTheGeometry_data();
    void showsTheGeometry();
    void geometryTextIgnoresTheLocale();
    void showsTheSource_data();
    void showsTheSource();
    void updatedMessageShowsTheUpdate();
    void showsTheIdentifier_data();
    void showsTheIdentifier();
    void showsTheAddressOfTheObjectNotOfTheOwner();
    void addressText_data();
    void addressText();
    void addressIsWidenedWithItsSign_data();
    void addressIsWidenedWithItsSign();
    void classNameIsQualified();
    void classNameIsUtf8();
    void showsTheObjectName_data();
    void showsTheObjectName();
    void messageOutlivesItsObject();
    void movingAMessageMovesItsTexts();
    void nullOwnerHasNoNames_data();
    void nullOwnerHasNoNames();

    // the store
    void listsTheOldestFirst();
    void isEmptiedAtTheCap();
    void capCountsEveryEvent();
    void capReachedInOneOperation();
    void emptyingAtTheCapKeepsCopies();
    void slotMayAddAtTheCap();
    void slotMayClearAtTheCap();
    void copiesAreShared();
    void copiesDoNotChange_data();
    void copiesDoNotChange();
    void clearingEmitsNothing();
    void clearingAnEmptyLogDoesNothing();
    void clearingKeepsTheLogEnabled();
    void clearingKeepsTheCapacity_data();
    void clearingKeepsTheCapacity();
    void emptyingAtTheCapKeepsTheCapacity();

private:
    std::unique_ptr<SceneResourceTracker> m_tracker;
};

void tst_MessageLog::init()
{
    m_tracker = std::make_unique<SceneResourceTracker>();
    m_tracker->setMessagesEnabled(true);
}

void tst_MessageLog::cleanup()
{
    m_tracker.reset();
}

void tst_MessageLog::isDisabledByDefault()
{
    SceneResourceTracker tracker;
    PlainOwner owner;
    const SignalRecorder recorder(tracker);

    const auto state = tracker.registerResource(&owner, image(1));
    tracker.registerResource(&owner, image(1));
    tracker.registerResource(&owner, image(2));
    tracker.setStatus(state, ResourceOwnerState::CreationAllowed);
    tracker.unregisterResource(&owner, 1);
    tracker.unregisterResources(&owner);

    QVERIFY(tracker.messages().isEmpty());
    QCOMPARE(recorder.count(u"messagesAdded"_s), 0);
}

void tst_MessageLog::composesNothingWhileDisabled()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));
    QVERIFY(owner.objectQueries > 0);
    owner.objectQueries = 0;
    m_tracker->setMessagesEnabled(false);

    const auto state = m_tracker->registerResource(&owner, image(2));
    m_tracker->setStatus(state, ResourceOwnerState::Cleared);
    m_tracker->unregisterResource(&owner, 1);
    m_tracker->unregisterResources(&owner);

    QCOMPARE(owner.objectQueries, 0);
}

void tst_MessageLog::enablingRecoversNoEvents()
{
    PlainOwner owner;
    m_tracker->setMessagesEnabled(false);
    m_tracker->registerResource(&owner, image(1));

    m_tracker->setMessagesEnabled(true);

    QVERIFY(m_tracker->messages().isEmpty());
    m_tracker->registerResource(&owner, image(2));
    QCOMPARE(messageIds(*m_tracker), QList<int>{2});
}

void tst_MessageLog::disablingKeepsMessages()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));

    m_tracker->setMessagesEnabled(false);
    m_tracker->registerResource(&owner, image(2));

    QCOMPARE(messageIds(*m_tracker), QList<int>{1});
}

void tst_MessageLog::enablingAndDisablingEmitNothing()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));
    const SignalRecorder recorder(*m_tracker);

    for (const bool enabled : {true, false, false, true})
        m_tracker->setMessagesEnabled(enabled);

    QCOMPARE(recorder.emissions, QStringList());
    QCOMPARE(m_tracker->messages().size(), 1);
}

void tst_MessageLog::eachOperationWritesItsEvent()
{
    PlainOwner owner;

    const auto state = m_tracker->registerResource(&owner, image(1));
    m_tracker->registerResource(&owner, image(1));
    m_tracker->setStatus(state, ResourceOwnerState::Ignored);
    m_tracker->registerResource(&owner, image(2));
    m_tracker->unregisterResource(&owner, 1);
    m_tracker->unregisterResources(&owner);

    QCOMPARE(events(*m_tracker), (QList<int>{1, 2, 3, 1, 4, 4}));
    QCOMPARE(messageIds(*m_tracker), (QList<int>{1, 1, 1, 2, 1, 2}));
}

void tst_MessageLog::writesAMessageWhoseOwnerClearsTheLog()
{
    AskedOwner owner;
    qsizetype messagesSeen = -1;
    owner.onAsked = [&] {
        messagesSeen = m_tracker->messages().size();
        m_tracker->clearMessages();
    };
    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(messagesSeen, 0);
    QCOMPARE(m_tracker->messages().size(), 1);
    QCOMPARE(m_tracker->messages().constFirst().id, 1);
}

void tst_MessageLog::writesAMessageWhoseOwnerUnregisters()
{
    AskedOwner owner;
    m_tracker->registerResource(&owner, image(1));
    m_tracker->clearMessages();
    owner.onAsked = [&] { m_tracker->unregisterResource(&owner, 1); };
    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(m_tracker->messages().size(), 2);
    QCOMPARE(m_tracker->messages().constFirst().event, Message::Unregistered);
    QCOMPARE(m_tracker->messages().constLast().event, Message::Updated);
    QCOMPARE(m_tracker->messages().constLast().id, 1);
}

void tst_MessageLog::otherOperationsWriteNothing()
{
    PlainOwner owner;
    PlainOwner unknown;
    const auto state = m_tracker->registerResource(&owner, image(1));
    const SignalRecorder recorder(*m_tracker);

    m_tracker->allowResources(state);
    m_tracker->releaseResources(state);
    m_tracker->setRegistrationBlocked(true);
    m_tracker->unregisterResource(&owner, 2);
    m_tracker->unregisterResource(&unknown, 1);
    m_tracker->unregisterResources(&unknown);
    QCOMPARE(m_tracker->messages().size(), 1);
    m_tracker->clear();

    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(recorder.emissions, QStringList());
}

void tst_MessageLog::writesOneMessagePerResourceInListOrder()
{
    PlainOwner owner;
    PlainOwner other;
    const auto state = m_tracker->registerResource(&owner, image(1));
    m_tracker->registerResource(&other, image(9));
    m_tracker->registerResource(&owner, image(2));
    m_tracker->registerResource(&owner, buffer(3));
    m_tracker->clearMessages();
    const SignalRecorder recorder(*m_tracker);

    m_tracker->setStatus(state, ResourceOwnerState::CreationDenied);

    QCOMPARE(events(*m_tracker), (QList<int>{3, 3, 3}));
    QCOMPARE(messageIds(*m_tracker), (QList<int>{3, 1, 2}));
    QCOMPARE(recorder.count(u"messagesAdded"_s), 3);
    for (const Message &message : m_tracker->messages())
        QCOMPARE(message.status, u"creation_denied"_s);

    m_tracker->clearMessages();
    m_tracker->unregisterResources(&owner);
    QCOMPARE(events(*m_tracker), (QList<int>{4, 4, 4}));
    QCOMPARE(messageIds(*m_tracker), (QList<int>{3, 1, 2}));
    QCOMPARE(recorder.count(u"messagesAdded"_s), 6);
}

void tst_MessageLog::announcesMessagesBeforeOtherSignals()
{
    PlainOwner owner;
    const SignalRecorder recorder(*m_tracker);

    m_tracker->registerResource(&owner, image(1));
    m_tracker->unregisterResource(&owner, 1);

    QCOMPARE(recorder.emissions, (QStringList{
                                     u"messagesAdded [1] owners 1 messages 1"_s,
                                     u"resourceOwnerAdded [1] owners 1 messages 1"_s,
                                     u"resourcesChanged [1] owners 1 messages 1"_s,
                                     u"messagesAdded [1] owners 1 messages 2"_s,
                                     u"resourceOwnerRemoved [1] owners 0 messages 2"_s,
                                     u"resourcesChanged [] owners 0 messages 2"_s,
                                 }));
}

void tst_MessageLog::registeredImage()
{
    Poster poster;
    poster.setObjectName(u"poster"_s);
    const auto state = m_tracker->registerResource(&poster, image(0));
    state->geometry = QRect(10, 20, 300, 200);
    m_tracker->clearMessages();

    m_tracker->registerResource(&poster, image(3, u"file:///a.png"_s));

    QCOMPARE(m_tracker->messages().size(), 1);
    const Message message = m_tracker->messages().constFirst();
    QCOMPARE(message.ownerAddress, expectedAddress(&poster));
    QCOMPARE(message.geometry, u"(10, 20, 300x200)"_s);
    QCOMPARE(message.className, u"Poster"_s);
    QCOMPARE(message.objectName, u"poster"_s);
    QCOMPARE(message.status, u"creation_requested"_s);
    QCOMPARE(message.type, u"image"_s);
    QCOMPARE(message.source, u"file:///a.png"_s);
    QCOMPARE(message.id, 3);
    QCOMPARE(message.event, Message::Registered);
}

void tst_MessageLog::firstMessageShowsNullGeometry()
{
    PlainOwner owner;

    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(m_tracker->messages().constFirst().geometry, u"(0, 0, 0x0)"_s);
}

void tst_MessageLog::showsTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("image") << 0 << u"image"_s;
    QTest::newRow("offscreen buffer") << 1 << u"offscreen_buffer"_s;
    QTest::newRow("painted item") << 2 << u"painted_item"_s;
    QTest::newRow("3") << 3 << QString();
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("smallest") << INT_MIN << QString();
    QTest::newRow("largest") << INT_MAX << QString();
}

void tst_MessageLog::showsTheType()
{
    QFETCH(const int, type);
    PlainOwner owner;

    m_tracker->registerResource(&owner, named(1, u"name"_s, static_cast<ResourceInfo::Type>(type)));

    QTEST(m_tracker->messages().constFirst().type, "text");
}

void tst_MessageLog::showsTheStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    QTest::newRow("requested") << 0 << u"creation_requested"_s;
    QTest::newRow("allowed") << 1 << u"creation_allowed"_s;
    QTest::newRow("denied") << 2 << u"creation_denied"_s;
    QTest::newRow("cleared") << 3 << u"cleared"_s;
    QTest::newRow("ignored") << 4 << u"ignored"_s;
    QTest::newRow("5") << 5 << QString();
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("smallest") << INT_MIN << QString();
    QTest::newRow("largest") << INT_MAX << QString();
}

void tst_MessageLog::showsTheStatus()
{
    QFETCH(const int, status);
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));

    m_tracker->setStatus(state, static_cast<ResourceOwnerState::Status>(status));

    QTEST(m_tracker->messages().constLast().status, "text");
}

void tst_MessageLog::showsTheGeometry_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    const auto corners = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QTest::newRow("null") << QRect() << u"(0, 0, 0x0)"_s;
    QTest::newRow("usual") << QRect(10, 20, 300, 200) << u"(10, 20, 300x200)"_s;
    QTest::newRow("numbers of placeholders") << QRect(2, 3, 4, 1) << u"(2, 3, 4x1)"_s;
    QTest::newRow("reversed numbers of placeholders") << QRect(4, 3, 2, 1) << u"(4, 3, 2x1)"_s;
    QTest::newRow("negative place") << QRect(-1, -20, 3, 4) << u"(-1, -20, 3x4)"_s;
    QTest::newRow("negative size") << corners(10, 20, 4, 9) << u"(10, 20, -5x-10)"_s;
    QTest::newRow("one pixel") << corners(7, 8, 7, 8) << u"(7, 8, 1x1)"_s;
    QTest::newRow("larger than an int") << corners(INT_MIN, INT_MIN, INT_MAX, INT_MAX)
                                        << u"(-2147483648, -2147483648, 4294967296x4294967296)"_s;
    QTest::newRow("smallest") << corners(INT_MIN, INT_MIN, INT_MIN, INT_MIN)
                              << u"(-2147483648, -2147483648, 1x1)"_s;
    QTest::newRow("largest") << corners(INT_MAX, INT_MAX, INT_MAX, INT_MAX)
                             << u"(2147483647, 2147483647, 1x1)"_s;
}

void tst_MessageLog::showsTheGeometry()
{
    QFETCH(const QRect, geometry);
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));
    state->geometry = geometry;

    m_tracker->registerResource(&owner, image(2));

    QTEST(m_tracker->messages().constLast().geometry, "text");
}

void tst_MessageLog::geometryTextIgnoresTheLocale()
{
    const QLocale former;
    const auto restore = qScopeGuard([&former] { QLocale::setDefault(former); });
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));
    state->geometry = QRect(-1234567, 1234567, 12345, 67890);

    m_tracker->registerResource(&owner, image(2));

    QCOMPARE(m_tracker->messages().constLast().geometry, u"(-1234567, 1234567, 12345x67890)"_s);
}

void tst_MessageLog::showsTheSource_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    const QUrl file(u"file:///a.png"_s);
    QTest::newRow("nothing") << QUrl() << QString() << QString();
    QTest::newRow("empty name") << QUrl() << u""_s << QString();
    QTest::newRow("name") << QUrl() << u"row"_s << u"row"_s;
    QTest::newRow("URL") << file << QString() << u"file:///a.png"_s;
    QTest::newRow("URL and empty name") << file << u""_s << u"file:///a.png"_s;
    QTest::newRow("URL and name") << file << u"row"_s << u"file:///a.png | row"_s;
    QTest::newRow("decoded URL") << QUrl(u"file:///a%20b/%D0%BF.png"_s) << QString()
                                 << u"file:///a b/\u043F.png"_s;
    QTest::newRow("whole URL") << QUrl(u"http://user:word@host:81/p/../q?a=b#c"_s) << QString()
                               << u"http://user:word@host:81/p/../q?a=b#c"_s;
    QTest::newRow("relative URL") << QUrl(u"a.png"_s) << u"row"_s << u"a.png | row"_s;
    QTest::newRow("placeholder in the name") << QUrl() << u"%1 %2"_s << u"%1 %2"_s;
    QTest::newRow("placeholder in the joined name") << file << u"%1"_s << u"file:///a.png | %1"_s;
    QTest::newRow("placeholder in the URL")
        << QUrl(u"file:///%251%252.png"_s) << u"row"_s << u"file:///%251%252.png | row"_s;
    QTest::newRow("number in the URL")
        << QUrl(u"file:///%01.png"_s) << u"row"_s << u"file:///%01.png | row"_s;
    QTest::newRow("separator in the name") << file << u"a | b"_s << u"file:///a.png | a | b"_s;
}

void tst_MessageLog::showsTheSource()
{
    QFETCH(const QUrl, url);
    QFETCH(const QString, name);
    PlainOwner owner;
    ResourceInfo info;
    info.url = url;
    info.name = name;

    m_tracker->registerResource(&owner, info);

    QTEST(m_tracker->messages().constFirst().source, "text");
}

void tst_MessageLog::updatedMessageShowsTheUpdate()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));
    m_tracker->clearMessages();

    m_tracker->registerResource(&owner, named(1, u"row"_s, ResourceInfo::PaintedItem));

    QCOMPARE(events(*m_tracker), QList<int>{Message::Updated});
    QCOMPARE(m_tracker->messages().constFirst().type, u"painted_item"_s);
    QCOMPARE(m_tracker->messages().constFirst().source, u"row"_s);
}

void tst_MessageLog::showsTheIdentifier_data()
{
    QTest::addColumn<int>("id");

    for (const int id : {INT_MIN, -1, 0, 1, INT_MAX})
        QTest::addRow("%d", id) << id;
}

void tst_MessageLog::showsTheIdentifier()
{
    QFETCH(const int, id);
    PlainOwner owner;

    m_tracker->registerResource(&owner, image(id));
    m_tracker->unregisterResource(&owner, id);

    QCOMPARE(messageIds(*m_tracker), (QList<int>{id, id}));
}

void tst_MessageLog::showsTheAddressOfTheObjectNotOfTheOwner()
{
    Poster poster;
    const IResourceOwner *owner = &poster;
    QVERIFY(static_cast<const void *>(owner)
            != static_cast<const void *>(static_cast<QObject *>(&poster)));

    m_tracker->registerResource(&poster, image(1));

    QCOMPARE(m_tracker->messages().constFirst().ownerAddress, expectedAddress(&poster));
}

void tst_MessageLog::addressText_data()
{
    QTest::addColumn<quintptr>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded") << quintptr(0x00abcdc0) << u"0x00abcdc0"_s;
    QTest::newRow("seven digits") << quintptr(0x0abcdef0) << u"0x0abcdef0"_s;
    QTest::newRow("eight digits") << quintptr(0x1abcdef0) << u"0x1abcdef0"_s;
#if QT_POINTER_SIZE == 8
    QTest::newRow("more digits") << quintptr(0x20bcdef0ab00) << u"0x20bcdef0ab00"_s;
#endif
}

void tst_MessageLog::addressText()
{
#ifdef MAP_FIXED_NOREPLACE
    QFETCH(const quintptr, address);
    constexpr quintptr pageSize = 0x10000;
    constexpr std::size_t mappedSize = 2 * pageSize;
    auto *page = reinterpret_cast<void *>(address / pageSize * pageSize);
    void *mapped = ::mmap(page, mappedSize, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (mapped == MAP_FAILED || mapped != page)
        QSKIP("The address is taken here");
    const auto unmap = qScopeGuard([mapped] { ::munmap(mapped, mappedSize); });
    auto *object = new (reinterpret_cast<void *>(address)) QObject;
    const auto destroy = qScopeGuard([object] { object->~QObject(); });
    OwnerOf owner(object);

    m_tracker->registerResource(&owner, image(1));

    QTEST(m_tracker->messages().constFirst().ownerAddress, "text");
#else
    QSKIP("Memory cannot be asked for at a chosen address here");
#endif
}

// A 32-bit address with the top bit set occurs where programs use the upper half of the address space.
void tst_MessageLog::addressIsWidenedWithItsSign_data()
{
    QTest::addColumn<qint64>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("null") << qint64(0) << u"0x00000000"_s;
    QTest::newRow("one") << qint64(1) << u"0x00000001"_s;
    QTest::newRow("largest without the top bit") << qint64(0x7fffffff) << u"0x7fffffff"_s;
    QTest::newRow("top bit of 32") << qint64(qint32(INT_MIN)) << u"0xffffffff80000000"_s;
    QTest::newRow("all bits") << qint64(-1) << u"0xffffffffffffffff"_s;
}

void tst_MessageLog::addressIsWidenedWithItsSign()
{
    QFETCH(const qint64, address);

    QTEST(ovelin::addressText(address), "text");
}

void tst_MessageLog::classNameIsQualified()
{
    guide::Card card;
    OwnerOf owner(&card);

    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(m_tracker->messages().constFirst().className, u"guide::Card"_s);
}

void tst_MessageLog::classNameIsUtf8()
{
    CyrillicObject object;
    OwnerOf owner(&object);

    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(m_tracker->messages().constFirst().className,
             u"\u041F\u043B\u0430\u043A\u0430\u044242"_s);
}

void tst_MessageLog::showsTheObjectName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("none") << QString();
    QTest::newRow("usual") << u"poster"_s;
    QTest::newRow("placeholders") << u"%1 %2 %3"_s;
    QTest::newRow("Russian") << u"\u043F\u043E\u0441\u0442\u0435\u0440"_s;
}

void tst_MessageLog::showsTheObjectName()
{
    QFETCH(const QString, name);
    PlainOwner owner;
    owner.object.setObjectName(name);

    m_tracker->registerResource(&owner, image(1));

    QCOMPARE(m_tracker->messages().constFirst().objectName, name);
}

void tst_MessageLog::messageOutlivesItsObject()
{
    QString address;
    {
        Poster poster;
        poster.setObjectName(u"poster"_s);
        address = expectedAddress(&poster);
        m_tracker->registerResource(&poster, image(1));
        m_tracker->unregisterResources(&poster);
    }

    const Message message = m_tracker->messages().constFirst();
    QCOMPARE(message.ownerAddress, address);
    QCOMPARE(message.className, u"Poster"_s);
    QCOMPARE(message.objectName, u"poster"_s);
}

void tst_MessageLog::movingAMessageMovesItsTexts()
{
    Message first{.ownerAddress = u"0x0000abcd"_s,
                  .geometry = u"(1, 2, 3x4)"_s,
                  .className = u"Poster"_s,
                  .objectName = u"poster"_s,
                  .status = u"cleared"_s,
                  .type = u"image"_s,
                  .source = u"file:///a.png"_s,
                  .id = 7,
                  .event = Message::Updated};

    Message second = std::move(first);
    // cppcheck-suppress accessMoved ; a text that was moved away is null, one that was copied is
    // not
    QVERIFY(first.source.isNull());
    QCOMPARE(second.source, u"file:///a.png"_s);

    Message third{};
    third = std::move(second);
    // cppcheck-suppress accessMoved
    QVERIFY(second.source.isNull());
    QCOMPARE(third.source, u"file:///a.png"_s);
    QCOMPARE(third.event, Message::Updated);
}

void tst_MessageLog::nullOwnerHasNoNames_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Message::Event>("event");

    QTest::newRow("null registered") << Operation([](SceneResourceTracker &tracker, PlainOwner &) {
        tracker.registerResource(nullptr, image(1));
    }) << Message::Registered;
    QTest::newRow("null updated") << Operation([](SceneResourceTracker &tracker, PlainOwner &) {
        tracker.registerResource(nullptr, image(1));
        tracker.registerResource(nullptr, image(1));
    }) << Message::Updated;
    QTest::newRow("null unregistered")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &) {
               tracker.registerResource(nullptr, image(1));
               tracker.unregisterResource(nullptr, 1);
           })
        << Message::Unregistered;
    QTest::newRow("all of null unregistered")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &) {
               tracker.registerResource(nullptr, image(1));
               tracker.unregisterResources(nullptr);
           })
        << Message::Unregistered;
    QTest::newRow("registered after the state lost its owner")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &owner) {
               tracker.registerResource(&owner, image(1))->owner = nullptr;
               tracker.registerResource(&owner, image(1));
           })
        << Message::Registered;
    QTest::newRow("unregistered after the state lost its owner")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &owner) {
               tracker.registerResource(&owner, image(1))->owner = nullptr;
               tracker.unregisterResource(nullptr, 1);
           })
        << Message::Unregistered;
}

void tst_MessageLog::nullOwnerHasNoNames()
{
    QFETCH(const Operation, operation);
    PlainOwner owner;
    owner.object.setObjectName(u"poster"_s);

    operation(*m_tracker, owner);

    const Message message = m_tracker->messages().constLast();
    QCOMPARE(message.ownerAddress, u"0x00000000"_s);
    QVERIFY(message.className.isEmpty());
    QVERIFY(message.objectName.isEmpty());
    QCOMPARE(message.geometry, u"(0, 0, 0x0)"_s);
    QCOMPARE(message.status, u"creation_requested"_s);
    QCOMPARE(message.type, u"image"_s);
    QCOMPARE(message.source, u"file:///a.png"_s);
    QCOMPARE(message.id, 1);
    QTEST(message.event, "event");
}

void tst_MessageLog::listsTheOldestFirst()
{
    PlainOwner owner;

    for (const int id : {5, 3, 4})
        m_tracker->registerResource(&owner, image(id));

    QCOMPARE(messageIds(*m_tracker), (QList<int>{5, 3, 4}));
}

void tst_MessageLog::isEmptiedAtTheCap()
{
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));
    m_tracker->clearMessages();
    QList<qsizetype> seen;
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this,
            [&] { seen.append(m_tracker->messages().size()); });

    for (int i = 1; i < logCap; ++i)
        m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);
    QCOMPARE(m_tracker->messages().size(), logCap - 1);
    QCOMPARE(seen.size(), logCap - 1);

    m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);
    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(seen.size(), logCap);
    QCOMPARE(seen.constLast(), logCap);

    m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);
    QCOMPARE(m_tracker->messages().size(), 1);
    QCOMPARE(seen.size(), logCap + 1);
}

void tst_MessageLog::capCountsEveryEvent()
{
    PlainOwner owner;

    // Each round writes four messages.
    for (int i = 0; i < logCap / 4; ++i) {
        QCOMPARE(m_tracker->messages().size(), 4 * i);
        const auto state = m_tracker->registerResource(&owner, image(1));
        m_tracker->registerResource(&owner, image(1));
        m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);
        m_tracker->unregisterResource(&owner, 1);
    }

    QVERIFY(m_tracker->messages().isEmpty());
}

void tst_MessageLog::capReachedInOneOperation()
{
    constexpr int resourceCount = 250;
    PlainOwner owner;
    m_tracker->setMessagesEnabled(false);
    QSharedPointer<ResourceOwnerState> state;
    for (int id = 0; id < resourceCount; ++id)
        state = m_tracker->registerResource(&owner, image(id));
    m_tracker->setMessagesEnabled(true);
    QList<qsizetype> seen;
    QList<qsizetype> expected;
    for (int i = 0; i < resourceCount; ++i)
        expected.append(i % logCap + 1);
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this,
            [&] { seen.append(m_tracker->messages().size()); });

    m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);

    QCOMPARE(seen, expected);
    QCOMPARE(m_tracker->messages().size(), resourceCount % logCap);
    QCOMPARE(m_tracker->messages().constFirst().id, 2 * logCap);

    seen.clear();
    m_tracker->clearMessages();
    m_tracker->unregisterResources(&owner);
    QCOMPARE(seen, expected);
    QVERIFY(m_tracker->resources().empty());
}

void tst_MessageLog::emptyingAtTheCapKeepsCopies()
{
    PlainOwner owner;
    QList<Message> copy;
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this,
            [&] { copy = m_tracker->messages(); });

    for (int id = 0; id < logCap; ++id)
        m_tracker->registerResource(&owner, image(id));

    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(copy.size(), logCap);
    for (int id = 0; id < logCap; ++id)
        QCOMPARE(copy.at(id).id, id);
}

void tst_MessageLog::slotMayAddAtTheCap()
{
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));
    m_tracker->clearMessages();
    QList<qsizetype> seen;
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this, [&] {
        const qsizetype size = m_tracker->messages().size();
        seen.append(size);
        if (size == logCap)
            m_tracker->setStatus(state, ResourceOwnerState::Cleared);
    });

    for (int i = 0; i < logCap; ++i)
        m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);

    QCOMPARE(seen.size(), logCap + 1);
    QCOMPARE(seen.constLast(), logCap + 1);
    QVERIFY(m_tracker->messages().isEmpty());
}

void tst_MessageLog::slotMayClearAtTheCap()
{
    PlainOwner owner;
    const auto state = m_tracker->registerResource(&owner, image(1));
    m_tracker->clearMessages();
    int emissions = 0;
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this, [&] {
        ++emissions;
        m_tracker->clearMessages();
    });

    for (int i = 0; i < 2 * logCap; ++i)
        m_tracker->setStatus(state, ResourceOwnerState::CreationAllowed);

    QCOMPARE(emissions, 2 * logCap);
    QVERIFY(m_tracker->messages().isEmpty());
}

void tst_MessageLog::copiesAreShared()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));

    const QList<Message> first = m_tracker->messages();
    const QList<Message> second = m_tracker->messages();

    QVERIFY(first.isSharedWith(second));
}

void tst_MessageLog::copiesDoNotChange_data()
{
    QTest::addColumn<Operation>("change");
    QTest::addColumn<int>("remaining");

    QTest::newRow("clearing the log")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &) { tracker.clearMessages(); })
        << 0;
    QTest::newRow("clearing the tracker")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &) { tracker.clear(); }) << 0;
    QTest::newRow("a message more")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &owner) {
               tracker.registerResource(&owner, image(3));
           })
        << 3;
}

void tst_MessageLog::copiesDoNotChange()
{
    QFETCH(const Operation, change);
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));
    m_tracker->registerResource(&owner, image(2));
    const QList<Message> copy = m_tracker->messages();

    change(*m_tracker, owner);

    QTEST(int(m_tracker->messages().size()), "remaining");
    QCOMPARE(copy.size(), 2);
    QCOMPARE(copy.at(0).id, 1);
    QCOMPARE(copy.at(1).id, 2);
    QCOMPARE(copy.at(1).source, u"file:///a.png"_s);
}

void tst_MessageLog::clearingEmitsNothing()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));
    const SignalRecorder recorder(*m_tracker);

    m_tracker->clearMessages();

    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(recorder.emissions, QStringList());
    QCOMPARE(ids(*m_tracker), QList<int>{1});
}

void tst_MessageLog::clearingAnEmptyLogDoesNothing()
{
    const SignalRecorder recorder(*m_tracker);

    m_tracker->clearMessages();

    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(recorder.emissions, QStringList());
}

void tst_MessageLog::clearingKeepsTheLogEnabled()
{
    PlainOwner owner;
    m_tracker->registerResource(&owner, image(1));

    m_tracker->clearMessages();
    m_tracker->registerResource(&owner, image(2));

    QCOMPARE(messageIds(*m_tracker), QList<int>{2});
}

void tst_MessageLog::clearingKeepsTheCapacity_data()
{
    QTest::addColumn<Operation>("empty");

    QTest::newRow("clearMessages")
        << Operation([](SceneResourceTracker &tracker, PlainOwner &) { tracker.clearMessages(); });
    QTest::newRow("clear") << Operation(
        [](SceneResourceTracker &tracker, PlainOwner &) { tracker.clear(); });
}

void tst_MessageLog::clearingKeepsTheCapacity()
{
    QFETCH(const Operation, empty);
    PlainOwner owner;
    for (int id = 0; id < logCap / 2; ++id)
        m_tracker->registerResource(&owner, image(id));
    const qsizetype capacity = m_tracker->messages().capacity();
    QVERIFY(capacity >= logCap / 2);

    empty(*m_tracker, owner);

    QVERIFY(m_tracker->messages().isEmpty());
    QCOMPARE(m_tracker->messages().capacity(), capacity);
}

void tst_MessageLog::emptyingAtTheCapKeepsTheCapacity()
{
    PlainOwner owner;
    qsizetype capacity = 0;
    connect(m_tracker.get(), &SceneResourceTracker::messagesAdded, this,
            [&] { capacity = m_tracker->messages().capacity(); });

    for (int id = 0; id < logCap; ++id)
        m_tracker->registerResource(&owner, image(id));

    QVERIFY(m_tracker->messages().isEmpty());
    QVERIFY(capacity >= logCap);
    QCOMPARE(m_tracker->messages().capacity(), capacity);
}

QTEST_GUILESS_MAIN(tst_MessageLog)

#include "tst_messagelog.moc"
