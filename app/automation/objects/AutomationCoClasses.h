#pragma once

#include <memory>

class TAutoObject;
class TDatei;
class TDChild;

// The automation object of a document or document window (its CoClass):
// the one its link names, else a new one made into the server's list and
// linked, without a hold. None while no server runs.
TAutoObject* DocumentObjectOf(TDatei& D);
// A TextWindow for the main-text window, a Window for the others.
TAutoObject* WindowObjectOf(TDChild& W);
// A child object (font, paragraph, find ...) made into the server's list,
// without a hold; none while no server runs.
TAutoObject* AdoptAutoObject(std::unique_ptr<TAutoObject> object);
