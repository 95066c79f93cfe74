#pragma once

// What the container's instance puts in order at start, once it holds the container and before
// anything reads or writes the lists: folders and files made private where they are open to
// others, temporary files of killed rewrites removed, and the sends of a pass cut short settled
// (messages::SenderPass::recover). main registers it once, as a launch hook after the guard's.
void registerStartUpkeep();
// The upkeep itself.
void runStartUpkeep();
