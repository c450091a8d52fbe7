#pragma once

#include "framework/agents/Control.h"

/// The bare skeleton of an agent, to copy from. docs/agents.md walks through a real one.
namespace QudaPlatform::Templates {

class ITemplateControl : public virtual IControl {};

class TemplatePresentation : public Presentation {};
using ITemplatePresentation = TemplatePresentation;

class TemplateAbstraction : public Abstraction {};
using ITemplateAbstraction = TemplateAbstraction;

class TemplateControl final : public Control<TemplatePresentation, TemplateAbstraction>,
                              public virtual ITemplateControl {
public:
    using Control::Control;
};

} // namespace QudaPlatform::Templates
