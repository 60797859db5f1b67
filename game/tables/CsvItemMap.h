#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

// Rows by id that enumerate in the order they were added (the order of the table text).
// Row records keep their address for the table's life.
template <class Item>
class CsvItemMap {
public:
    class const_iterator {
    public:
        using Base = typename std::vector<std::unique_ptr<Item>>::const_iterator;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = const Item&;
        using pointer = const Item*;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        explicit const_iterator(Base it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        const_iterator& operator++() { return ++it_, *this; }
        const_iterator operator++(int) { auto old = *this; ++it_; return old; }
        bool operator==(const const_iterator&) const = default;

    private:
        Base it_{};
    };

    const_iterator begin() const { return const_iterator(order_.begin()); }
    const_iterator end() const { return const_iterator(order_.end()); }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    bool contains(int id) const { return byId_.contains(id); }
    const Item* find(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    // The row at a position of the text order.
    const Item& at(size_t index) const { return *order_.at(index); }

    void clear() {
        byId_.clear();
        order_.clear();
    }
    // False (nothing added) when the id is already present.
    bool add(int id, std::unique_ptr<Item> item) {
        if (!byId_.emplace(id, item.get()).second) return false;
        order_.push_back(std::move(item));
        return true;
    }

private:
    std::vector<std::unique_ptr<Item>> order_;
    std::unordered_map<int, Item*> byId_;
};
