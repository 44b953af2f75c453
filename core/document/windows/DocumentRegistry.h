#pragma once

#include <QList>
#include <QStringView>

namespace sd::document {

struct DocumentDescriptor;

// The descriptor of a document kind as its area defines it.
using DescriptorSource = const DocumentDescriptor& (*)();

// Registers a document kind of an area: its descriptor joins the registry,
// its list window the window registry (the entry form opens through the
// descriptor) and its captions the column captions (addColumnCaptions).
// Registering the same source again changes nothing.
void registerDocument(DescriptorSource source);

// Gives the columns of a kind's tables the captions its windows show
// (db::addColumnCaption): the entry form's header boxes and the list's
// columns for the header table, the paid amount its vouchers settle in its
// side's words, each line set's entry and list columns for its table (a
// two-level title as one text).
void addColumnCaptions(const DocumentDescriptor& d);

// Every registered descriptor, in the order of the kind catalogue.
QList<const DocumentDescriptor*> documentDescriptors();

// The registered descriptor of a kind code ("cgjh"), or null.
const DocumentDescriptor* findDescriptor(QStringView code);

}  // namespace sd::document
