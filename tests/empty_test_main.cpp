// Linked into a test program whose layer has no tests yet.
