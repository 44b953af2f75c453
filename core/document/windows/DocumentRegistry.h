#pragma once

#include <QList>
#include <QStringView>

namespace sd::document {

struct DocumentDescriptor;

// The descriptor of a document kind as its area defines it.
using DescriptorSource = const DocumentDescriptor& (*)();

// Registers a document kind of an area: its descriptor joins the registry
// and its list window the window registry (the entry form opens through the
// descriptor). Registering the same source again changes nothing.
void registerDocument(DescriptorSource source);

// Every registered descriptor, in the order of the kind catalogue.
QList<const DocumentDescriptor*> documentDescriptors();

// The registered descriptor of a kind code ("cgjh"), or null.
const DocumentDescriptor* findDescriptor(QStringView code);

}  // namespace sd::document
