/*
 * Keeps a program bank in memory so that code written against ResonautProgramBuilder can be
 * tested. Parameters are collected in a working program, and addWorkingCopyToBank then appends a
 * deep copy of it to the bank. The working program is not cleared by that, so the next copy starts
 * from the same parameters and name.
 */
#pragma once

#include "params/TSFParameterBase.h"
#include "resonaut/ResonautParameterSource.h"
#include "resonaut/ResonautProgramBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessera::testing
{

/** A program bank of plain containers for tests: a program is a name and its parameters in
    the order added; a bank copy clones every parameter. */
class ProgramBankFake : public ResonautProgramBuilder
{
public:
    struct Program final : ResonautParameterSource
    {
        TSFParameterBase* parameterAt(int index) override { return byIndex(index); }

        std::string name = "untitled";
        std::vector<std::unique_ptr<TSFParameterBase>> parameters;

        // Searches by the parameter's own index, not its place in the vector. With duplicate
        // indices the one added first wins; an unknown index gives null.
        TSFParameterBase* byIndex(int index) const
        {
            for (const auto& p : parameters)
                if (p->getIndex() == index)
                    return p.get();
            return nullptr;
        }
    };

    void addParameter(std::unique_ptr<TSFParameterBase> parameter) override
    {
        working.parameters.push_back(std::move(parameter));
    }
    TSFParameterBase* workingParameter(int index) override { return working.byIndex(index); }
    void setWorkingName(const char* name) override { working.name = name; }
    void addWorkingCopyToBank() override
    {
        Program copy;
        copy.name = working.name;
        // Cloning keeps bank and working program independent: a later change to a working
        // parameter does not reach programs already stored.
        for (const auto& p : working.parameters)
            copy.parameters.push_back(p->clone());
        bank.push_back(std::move(copy));
    }
    int bankSize() const override { return int(bank.size()); }
    TSFParameterBase* bankParameter(int program, int index) override
    {
        if (program < 0 || program >= bankSize())
            return nullptr;
        return bank[std::size_t(program)].byIndex(index);
    }

    Program working;
    std::vector<Program> bank;
};

} // namespace Tessera::testing
