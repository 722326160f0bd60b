// A byte description of a file's header index: every field, dictionary layout and holder count, in a fixed order.
#include "har/index_description.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "har/walk.hpp"

namespace har_index_description {

namespace {

using header_index_types::header_index;
using header_info_types::header_info;
using m_str::str;

// Writes the text from its start in pieces of a few bytes, growing it in large steps and never
// shrinking it (a buffer used again is not filled again).
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out), at_(out.data()), room_(out.size()), end_(0) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  std::size_t length() const { return end_; }

  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void put(const T& v) {
    std::memcpy(room(sizeof(T)), &v, sizeof(T));
  }
  void put_text(std::string_view t) {
    const std::uint32_t n = static_cast<std::uint32_t>(t.size());
    char* p = room(sizeof n + t.size());
    std::memcpy(p, &n, sizeof n);
    std::memcpy(p + sizeof n, t.data(), t.size());
  }
  // A text, telling an unset one from an empty one.
  void put_str(const str& s) {
    put(s.is_set());
    put_text(s.view());
  }
  void put_strs(const std::vector<str>& v) {
    put(v.size());
    for (const str& s : v) put_str(s);
  }
  template <typename T>
  void put_vec(const std::vector<T>& v) {
    put(v.size());
    for (const T& e : v) put(e);
  }
  template <typename T>
  void put_opt_vec(const std::optional<std::vector<T>>& v) {
    put(v.has_value());
    if (v) put_vec(*v);
  }
  // Where a view points and its shape; with values, also the elements it reaches.
  template <typename T>
  void put_view(const FArrayView<T, 1>& v, bool values) {
    put(reinterpret_cast<std::uintptr_t>(v.data()));
    put(v.layout().lo[0]);
    put(v.layout().ext[0]);
    put(v.layout().stride[0]);
    if (!values || !v.data()) return;
    if constexpr (!std::is_same_v<T, str>) {
      if (v.layout().stride[0] == 1 && v.size() > 0) {  // side by side: the elements in one copy
        const std::size_t n = static_cast<std::size_t>(v.size()) * sizeof(T);
        std::memcpy(room(n), &har_walk::at(v, 1), n);
        return;
      }
    }
    for (std::int64_t p = 1; p <= v.size(); ++p) {
      if constexpr (std::is_same_v<T, str>)
        put_str(har_walk::at(v, p));
      else
        put(har_walk::at(v, p));
    }
  }
  template <typename P>
  void put_holder(const std::shared_ptr<P>& p) {
    put(reinterpret_cast<std::uintptr_t>(p.get()));
    put(p.use_count());
  }

 private:
  // The next n bytes; the text grows out of line (rarely), so that the common case is a compare
  // and an add where the value is written.
  char* room(std::size_t n) {
    if (end_ + n > room_) [[unlikely]] grow(n);
    char* p = at_ + end_;
    end_ += n;
    return p;
  }
  [[gnu::noinline]] void grow(std::size_t n) {
    out_.resize(std::max<std::size_t>(2 * out_.size(), end_ + n + 4096));
    at_ = out_.data();
    room_ = out_.size();
  }
  std::string& out_;
  char* at_;
  std::size_t room_;
  std::size_t end_;
};

void describe_indexer(Writer& w, const indexing_types::indexer_ptr& ix) {
  w.put_holder(ix);
  if (!ix) return;
  const indexing_types::indexer& x = *ix;
  w.put(x.ndim);
  w.put(x.initial_offset);
  w.put(x.nmemcontdim);
  w.put(x.nmemcontel);
  w.put(x.nitertot);
  w.put_vec(x.dims);
  w.put(x.inds.size());
  for (const indexing_types::index_sub& s : x.inds) {
    w.put(s.increment);
    w.put(s.full_decrement);
    w.put_vec(s.it_map);
    w.put(s.pos);
    w.put(s.dim_size);
    w.put(s.do_step);
  }
  w.put_vec(x.increments);
  w.put(x.offset);
  w.put(x.at_end);
}

void describe_data(Writer& w, const data_container_types::data_container& d) {
  w.put(d.thisdata);
  w.put(d.should_release);
  // The values of arrays the container owns (read from the file at once) belong to the index;
  // a caller's array is described by where it is only.
  const bool values = d.should_release;
  w.put_view(d.r_dat, values);
  w.put_view(d.d_dat, values);
  w.put_view(d.i_dat, values);
  w.put_view(d.q_dat, values);
  w.put_view(d.l_dat, values);
  w.put_view(d.c_dat, values);
  w.put_view(d.str_dat, values);
  w.put_opt_vec(d.data_dim);
  w.put(d.c_len);
  describe_indexer(w, d.index);
  w.put(d.nnon_zero);
  w.put(d.sparsity);
  w.put_holder(d.storage);
}

void describe_info(Writer& w, const header_info& h) {
  w.put(h.pos);
  w.put(h.data_pos);
  w.put(h.data_type);
  w.put(h.transfer_type);
  w.put(h.issparse);
  w.put(h.onfile_clen);
  w.put_opt_vec(h.onfile_dim);
  w.put_text(h.onfile_storage.view());
  w.put_text(h.onfile_dtype.view());
  w.put_strs(h.friends_list);
  w.put_str(h.role);
  describe_data(w, h.in_data);
}

// A dictionary's layout (name, size, buckets and the chain in each, the addition order) and each
// entry's key, hash and record.
template <typename V, typename F>
void describe_dict(Writer& w, const kq_record_dicts::rc_dict<V>& d, F record) {
  using item = typename kq_record_dicts::rc_dict<V>::dict_item;
  w.put(d.ref_count);
  w.put(d.ordereddict);
  w.put(d.dict_size);
  w.put_str(d.dict_name);
  w.put(d.hash_entries.has_value());
  if (!d.hash_entries) return;
  w.put(d.hash_entries->size());
  for (const std::unique_ptr<item>& head : *d.hash_entries) {
    for (const item* it = head.get(); it; it = it->next.get()) {
      w.put_str(it->key);
      w.put(it->hash);
      w.put_holder(it->val);
      if (it->val) record(*it->val);
    }
    w.put(std::int8_t{-1});  // end of the chain
  }
  for (const item* it = d.ord_first; it; it = it->ord_next) w.put(reinterpret_cast<std::uintptr_t>(it));
  w.put(reinterpret_cast<std::uintptr_t>(d.ord_last));
}

void describe_header(Writer& w, const header_index& h) {
  w.put(h.headerversion);
  w.put_str(h.header_name);
  w.put(h.nsubhead);
  w.put_strs(h.sestructs);
  w.put(h.pos);
  w.put(h.max_rec_len);
  w.put_holder(h.hinfo_dict);
  if (h.hinfo_dict) describe_dict(w, *h.hinfo_dict, [&](const header_info& i) { describe_info(w, i); });
}

}  // namespace

std::size_t describe(const m_dict_str_header_index::dict_str_header_index& dict, const std::vector<str>& names,
                     std::string& out) {
  Writer w(out);
  w.put_strs(names);
  describe_dict(w, dict, [&](const header_index& h) { describe_header(w, h); });
  return w.length();
}

}  // namespace har_index_description
