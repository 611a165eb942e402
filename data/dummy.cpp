// Holds the compiled schema resources.
