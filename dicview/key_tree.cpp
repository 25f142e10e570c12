// The key sequences of the words of two builds as a tree of keys, walked in the order of the keys.
#include "dicview/key_tree.h"

namespace dicview {

uint32_t add_entry_keys(KeyTree& tree, const uint8_t* keys, uint32_t count, int build, int32_t entry) {
  uint32_t node = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t& child = tree.nodes[node].child[keys[i] - 2];
    if (child == 0) {
      child = static_cast<uint32_t>(tree.nodes.size());
      tree.nodes.emplace_back();  // `child` is not used past this point: the vector may move
    }
    node = tree.nodes[node].child[keys[i] - 2];
    int32_t& first = tree.nodes[node].first_shown[build];
    if (first < 0) first = entry;
  }
  return node;
}

void add_member(KeyTree& tree, uint32_t node, int32_t member) {
  KeyNode& key_node = tree.nodes[node];
  if (key_node.last_member < 0) {
    key_node.first_member = member;
  } else {
    tree.next_member[static_cast<size_t>(key_node.last_member)] = member;
  }
  key_node.last_member = member;
}

void walk_in_key_order(const KeyTree& tree,
                       const std::function<void(const KeyNode& node, const std::string& keys)>& visit) {
  // A path from the root: the node of each depth and the next key to try below it.
  struct Step {
    uint32_t node;
    int next_key;
  };
  std::vector<Step> path = {{0, 0}};
  std::string keys;
  visit(tree.nodes[0], keys);
  while (!path.empty()) {
    Step& step = path.back();
    if (step.next_key == 8) {
      path.pop_back();
      if (!keys.empty()) keys.pop_back();
      continue;
    }
    uint32_t child = tree.nodes[step.node].child[step.next_key];
    int key = step.next_key + 2;
    step.next_key += 1;
    if (child == 0) continue;
    keys += static_cast<char>('0' + key);
    visit(tree.nodes[child], keys);
    path.push_back({child, 0});
  }
}

}  // namespace dicview
