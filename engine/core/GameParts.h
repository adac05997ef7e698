#pragma once

#include <functional>
#include <memory>
#include <string>

// The diary's two books (bookmarks and history). They live in the game layer, but the game
// object initialises them at start-up and makes them forget their opened pages on request.
class IDiaryBooks {
public:
    enum class Book { Bookmarks, History };

    virtual ~IDiaryBooks() = default;
    // The book's scene initialisation; false stops the game from starting.
    virtual bool InitBook(Book book) = 0;
    // The book forgets which pages were opened. May come before InitBook: loading the profiles
    // at start-up selects the current player.
    virtual void ResetPages(Book book) = 0;
    // Why InitBook last failed (the file and what was wrong with it), for the one line the
    // game writes when it cannot start; empty when there is nothing to add.
    virtual std::string DescribeFailure(Book) const { return {}; }
};

// Game-level parts the game object holds but the engine cannot build itself. Game code
// registers a factory for each (explicitly, from its registration function); a game object
// made while nothing is registered simply has no such part and skips what would use it.
class GameParts {
public:
    using DiaryBooksFactory = std::function<std::unique_ptr<IDiaryBooks>()>;

    static GameParts& Instance();

    // An empty factory removes the registration.
    void SetDiaryBooksFactory(DiaryBooksFactory factory);
    bool HasDiaryBooks() const { return static_cast<bool>(m_diaryBooks); }
    // Null when nothing is registered or the factory made nothing.
    std::unique_ptr<IDiaryBooks> CreateDiaryBooks() const;

    // Forgets every registration.
    void Clear();

private:
    DiaryBooksFactory m_diaryBooks;
};
