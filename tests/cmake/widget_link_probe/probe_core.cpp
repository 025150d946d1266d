// The core library of the link probe; never compiled.
