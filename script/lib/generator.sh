# Sourced by the scripts that make build trees. Ninja for a new tree (a tree
# already made keeps its generator): it starts the compilers sooner than
# make's recursive Makefiles.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
