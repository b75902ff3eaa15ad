/*
 * Ties store transactions to scopes: a WriteBatch made while a transaction is open holds none
 * itself, so its Commit does nothing and its records wait for the enclosing WriteGroup.
 */
#include "sync/write_batch.h"

#include "text/error.h"

namespace kalvoro {

WriteBatch::WriteBatch(Store& store) {
  if (!store.InTransaction()) transaction_.emplace(store);
}

WriteBatch::~WriteBatch() {
  try {
    Commit();
  } catch (const Error&) {
    // Rolled back: nothing of the batch is on disk, and no resume point moved.
  }
}

void WriteBatch::Commit() {
  if (!transaction_) return;
  try {
    transaction_->Commit();
  } catch (const Error&) {
    transaction_.reset();  // rolled back
    throw;
  }
  transaction_.reset();
}

WriteGroup::WriteGroup(Store& store, std::chrono::milliseconds interval)
    : store_(store), interval_(interval), batch_(std::in_place, store), opened_(std::chrono::steady_clock::now()) {}

void WriteGroup::FlushWhenDue() {
  if (std::chrono::steady_clock::now() - opened_ < interval_) return;
  batch_->Commit();
  // Commit left the old batch without a transaction; unless a new one opens here, later batches
  // would each flush alone.
  batch_.emplace(store_);
  opened_ = std::chrono::steady_clock::now();
}

void WriteGroup::Finish() {
  batch_->Commit();
  batch_.reset();
}

}  // namespace kalvoro
