#include "math/functions/details/FormulaProgram.hpp"
#include "math/functions/details/FormulaProgramRun.hpp"
#include "math/functions/details/ShareRelease.hpp"

#include "math/functions/ExpressionParser.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Tarn {
namespace Math {
namespace Functions {
namespace Details {

namespace {

using Iterator = std::string::const_iterator;
using Index = std::uint32_t;

enum class NodeKind : std::uint8_t
{
    Constant,
    Variable,
    Negate,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Apply1,
    Apply2,
    User
};

struct Node
{
    NodeKind kind;
    std::uint8_t arity; // of a user call
    bool callsUser; // a user call in this subtree
    int depth; // of a user call
    double value; // of a constant
    double const* slot; // of a variable
    double (*f1)(double); // of a one-argument built-in
    double (*f2)(double, double); // of a two-argument built-in
    void const* user; // the user function object
    Index kids[5];
};

// Reads the formula as the grammar does: the same rules, alternatives in the same order, the
// same repetitions and the same depth counting, with a tree in place of values. Where the
// grammar drops an attempt after part of it has matched, the tree built for it is dropped too;
// if that part called a user function, the reading path has made a call that no program
// makes, and the parse ends with that verdict.
class CompileParse_
{
public:
    CompileParse_(FormulaProgram::Parser const& parser, Iterator last, int depthBudget) :
        parser_(parser),
        last_(last),
        budget_(depthBudget)
    {
        nodes_.reserve(64);
    }

    bool read(Iterator first, Index& root)
    {
        if (!expression(first, root) || stopped_)
        {
            return false;
        }
        first = SkipBlanks(first, last_);
        if (first != last_)
        {
            verdict_ = FormulaProgram::Verdict::ReadingOnly;
            return false;
        }
        return true;
    }

    FormulaProgram::Verdict verdict() const
    {
        return verdict_;
    }
    int peak() const
    {
        return peak_;
    }
    std::vector<Node> const& nodes() const
    {
        return nodes_;
    }
    std::vector<std::shared_ptr<void const>>& users()
    {
        return users_;
    }

private:
    struct Mark_
    {
        std::size_t nodes;
        std::size_t users;
        int calls;
    };

    Mark_ mark() const
    {
        return {nodes_.size(), users_.size(), calls_};
    }

    // An attempt that the grammar gives up.
    void drop(Mark_ const& m)
    {
        if (calls_ != m.calls)
        {
            stop(FormulaProgram::Verdict::ReadingOnly);
        }
        nodes_.resize(m.nodes);
        users_.resize(m.users);
    }

    void stop(FormulaProgram::Verdict verdict)
    {
        if (!stopped_)
        {
            stopped_ = true;
            verdict_ = verdict;
        }
    }

    bool enter()
    {
        if (++depth_ > budget_)
        {
            stop(FormulaProgram::Verdict::TooDeep);
        }
        peak_ = std::max(peak_, depth_);
        return !stopped_;
    }

    bool literal(Iterator& i, char c) const
    {
        Iterator j(SkipBlanks(i, last_));
        if (j == last_ || *j != c)
        {
            return false;
        }
        i = ++j;
        return true;
    }

    bool power(Iterator& i) const
    {
        Iterator j(SkipBlanks(i, last_));
        if (j == last_ || *j != '*' || ++j == last_ || *j != '*')
        {
            return false;
        }
        i = ++j;
        return true;
    }

    Index add(Node const& node)
    {
        nodes_.push_back(node);
        return Index(nodes_.size() - 1);
    }

    Index constant(double value)
    {
        Node n{};
        n.kind = NodeKind::Constant;
        n.value = value;
        return add(n);
    }

    // Folds what the reading path would compute from constants alone: the same operation on
    // the same operands gives the same double, now or at every evaluation.
    Index operation(NodeKind kind, Index left, Index right, double (*f2)(double, double) = nullptr)
    {
        Node const& l(nodes_[left]);
        Node const& r(nodes_[right]);
        if (l.kind == NodeKind::Constant && r.kind == NodeKind::Constant)
        {
            double const a(l.value);
            double const b(r.value);
            switch (kind)
            {
            case NodeKind::Add:
                return constant(AddInOrder(a, b));
            case NodeKind::Sub:
                return constant(a - b);
            case NodeKind::Mul:
                return constant(MultiplyInOrder(a, b));
            case NodeKind::Div:
                return constant(a / b);
            case NodeKind::Pow:
                return constant(std::pow(a, b));
            case NodeKind::Apply2:
                return constant(f2(a, b));
            default:
                break;
            }
        }
        Node n{};
        n.kind = kind;
        n.callsUser = l.callsUser || r.callsUser;
        n.f2 = f2;
        n.kids[0] = left;
        n.kids[1] = right;
        return add(n);
    }

    Index unary(NodeKind kind, Index operand, double (*f1)(double) = nullptr)
    {
        Node const& o(nodes_[operand]);
        if (o.kind == NodeKind::Constant)
        {
            if (kind == NodeKind::Negate)
            {
                return constant(-o.value);
            }
            return constant(f1(o.value));
        }
        Node n{};
        n.kind = kind;
        n.callsUser = o.callsUser;
        n.f1 = f1;
        n.kids[0] = operand;
        return add(n);
    }

    // "(", k expressions separated by ",", ")".
    bool arguments(Iterator& i, int k, Index* kids)
    {
        if (!literal(i, '('))
        {
            return false;
        }
        for (int a = 0; a < k; ++a)
        {
            if ((a > 0 && !literal(i, ',')) || !expression(i, kids[a]))
            {
                return false;
            }
        }
        return literal(i, ')');
    }

    // operand, then repetitions of one of two operators and an operand: expression over terms
    // with "+" and "-", term over factors with "*" and "/".
    bool chain(Iterator& pos, Index& out, bool (CompileParse_::*operand)(Iterator&, Index&), char first,
               NodeKind firstKind, char second, NodeKind secondKind)
    {
        Iterator i(pos);
        Index value;
        if (!(this->*operand)(i, value))
        {
            return false;
        }
        for (;;)
        {
            Index right;
            Mark_ const m(mark());
            Iterator j(i);
            if (literal(j, first) && (this->*operand)(j, right))
            {
                value = operation(firstKind, value, right);
                i = j;
                continue;
            }
            drop(m);
            j = i;
            if (!stopped_ && literal(j, second) && (this->*operand)(j, right))
            {
                value = operation(secondKind, value, right);
                i = j;
                continue;
            }
            drop(m);
            break;
        }
        if (stopped_)
        {
            return false;
        }
        pos = i;
        out = value;
        return true;
    }

    bool expression(Iterator& pos, Index& out)
    {
        return chain(pos, out, &CompileParse_::term, '+', NodeKind::Add, '-', NodeKind::Sub);
    }

    bool term(Iterator& pos, Index& out)
    {
        return chain(pos, out, &CompileParse_::factor, '*', NodeKind::Mul, '/', NodeKind::Div);
    }

    bool factor(Iterator& pos, Index& out)
    {
        bool matched(false);
        Iterator i(pos);
        Index value;
        if (enter() && primary(i, value))
        {
            matched = true;
            for (;;)
            {
                Index right;
                Mark_ const m(mark());
                Iterator j(i);
                if (power(j) && factor(j, right))
                {
                    value = operation(NodeKind::Pow, value, right);
                    i = j;
                    continue;
                }
                drop(m);
                break;
            }
        }
        --depth_;
        if (!matched || stopped_)
        {
            return false;
        }
        pos = i;
        out = value;
        return true;
    }

    bool primary(Iterator& pos, Index& out)
    {
        bool const matched(enter() && alternatives(pos, out));
        --depth_;
        return matched && !stopped_;
    }

    template <std::size_t K>
    bool userCall(Iterator& pos, Index& out)
    {
        Mark_ const m(mark());
        Iterator i(pos);
        typename FormulaProgram::Parser::template UserFunction<K> f;
        Index kids[K];
        if (parser_.readUserName(i, last_, f) && arguments(i, int(K), kids))
        {
            ++calls_;
            Node n{};
            n.kind = NodeKind::User;
            n.arity = std::uint8_t(K);
            n.callsUser = true;
            n.depth = depth_;
            n.user = f.get();
            std::copy(kids, kids + K, n.kids);
            users_.push_back(std::move(f));
            out = add(n);
            pos = i;
            return true;
        }
        drop(m);
        return false;
    }

    bool alternatives(Iterator& pos, Index& out)
    {
        Iterator i(pos);
        double value;
        if (parser_.readNumber(i, last_, value))
        {
            out = constant(value);
            pos = i;
            return true;
        }
        Index kids[2];
        Mark_ const m(mark());
        if (literal(i, '(') && expression(i, kids[0]) && literal(i, ')'))
        {
            out = kids[0];
            pos = i;
            return true;
        }
        drop(m);
        i = pos;
        if (!stopped_ && literal(i, '-') && primary(i, kids[0]))
        {
            out = unary(NodeKind::Negate, kids[0]);
            pos = i;
            return true;
        }
        drop(m);
        i = pos;
        if (!stopped_ && literal(i, '+') && primary(i, kids[0]))
        {
            out = kids[0];
            pos = i;
            return true;
        }
        drop(m);
        i = pos;
        double (*f1)(double) = nullptr;
        if (!stopped_ && parser_.readUnaryName(i, last_, f1) && arguments(i, 1, kids))
        {
            out = unary(NodeKind::Apply1, kids[0], f1);
            pos = i;
            return true;
        }
        drop(m);
        if (stopped_ || userCall<1>(pos, out))
        {
            return !stopped_;
        }
        i = pos;
        double (*f2)(double, double) = nullptr;
        if (!stopped_ && parser_.readBinaryName(i, last_, f2) && arguments(i, 2, kids))
        {
            out = operation(NodeKind::Apply2, kids[0], kids[1], f2);
            pos = i;
            return true;
        }
        drop(m);
        if (stopped_ || userCall<2>(pos, out) || stopped_ || userCall<3>(pos, out) || stopped_
            || userCall<4>(pos, out) || stopped_ || userCall<5>(pos, out) || stopped_)
        {
            return !stopped_;
        }
        i = pos;
        if (parser_.readConstant(i, last_, value))
        {
            out = constant(value);
            pos = i;
            return true;
        }
        if (double const* slot = parser_.readVariable(i, last_))
        {
            Node n{};
            n.kind = NodeKind::Variable;
            n.slot = slot;
            out = add(n);
            pos = i;
            return true;
        }
        return false;
    }

    FormulaProgram::Parser const& parser_;
    Iterator const last_;
    int const budget_;
    int depth_ = 0;
    int peak_ = 0;
    int calls_ = 0;
    bool stopped_ = false;
    FormulaProgram::Verdict verdict_ = FormulaProgram::Verdict::ReadingOnly;
    std::vector<Node> nodes_;
    std::vector<std::shared_ptr<void const>> users_;
};

bool IsLeaf(Node const& n)
{
    return n.kind == NodeKind::Constant || n.kind == NodeKind::Variable;
}

} // namespace

// Turns the tree into code, post-order as the reading path computes, fusing a leaf into the
// operation that reads it where no user call comes between the leaf's place in the text and
// the moment the fused operation reads it.
class FormulaEmitter_
{
public:
    FormulaEmitter_(FormulaProgram& program, std::vector<Node> const& nodes) :
        program_(program),
        nodes_(nodes)
    {
    }

    // A chain of n operands reads as a left spine of n operations, each of whose code begins
    // with its left operand's: the spine is walked down and back up in a loop, so that the
    // native stack grows with the nesting of the text (which the grammar bounds) and never
    // with the length of a chain.
    void emit(Index index)
    {
        std::size_t const base(spine_.size());
        while (IsOperation(nodes_[index].kind) && LeftFirst(form(nodes_[index])))
        {
            spine_.push_back(index);
            index = nodes_[index].kids[0];
        }
        emitAlone(index);
        while (spine_.size() > base)
        {
            Node const& n(nodes_[spine_.back()]);
            spine_.pop_back();
            afterLeft(n, form(n));
        }
    }

    void finish()
    {
        code(FormulaOp::End);
    }

private:
    // How a binary operation is coded, in the order tried.
    enum class Form
    {
        BothLeaves, // one instruction reads both
        LeafRight, // the left operand's code, then one that reads the right leaf
        FusedRight, // the left operand's code, then one for a product or quotient of leaves
        LeafLeft, // the right operand's code, then one that reads the left leaf
        Stacked // both operands' code, then one on the two values
    };

    static bool IsOperation(NodeKind kind)
    {
        return kind >= NodeKind::Add && kind <= NodeKind::Pow;
    }

    static bool LeftFirst(Form f)
    {
        return f == Form::LeafRight || f == Form::FusedRight || f == Form::Stacked;
    }

    Form form(Node const& n) const
    {
        Node const& l(nodes_[n.kids[0]]);
        Node const& r(nodes_[n.kids[1]]);
        if (IsLeaf(l) && IsLeaf(r))
        {
            return Form::BothLeaves;
        }
        if (IsLeaf(r))
        {
            return Form::LeafRight;
        }
        if ((n.kind == NodeKind::Add || n.kind == NodeKind::Sub)
            && (r.kind == NodeKind::Mul || r.kind == NodeKind::Div) && IsLeaf(nodes_[r.kids[0]])
            && IsLeaf(nodes_[r.kids[1]]))
        {
            return Form::FusedRight;
        }
        if (IsLeaf(l) && !r.callsUser)
        {
            return Form::LeafLeft;
        }
        return Form::Stacked;
    }

    void emitAlone(Index index)
    {
        Node const& n(nodes_[index]);
        switch (n.kind)
        {
        case NodeKind::Constant:
        case NodeKind::Variable:
            push(FormulaOp::Push, operand(n));
            return;
        case NodeKind::Negate:
            emit(n.kids[0]);
            code(FormulaOp::Negate);
            return;
        case NodeKind::Apply1:
        {
            Node const& x(nodes_[n.kids[0]]);
            if (IsLeaf(x))
            {
                push(FormulaOp::PushApply1, operand(x)).f1 = n.f1;
            }
            else
            {
                emit(n.kids[0]);
                code(FormulaOp::Apply1).f1 = n.f1;
            }
            return;
        }
        case NodeKind::Apply2:
            emit(n.kids[0]);
            emit(n.kids[1]);
            code(FormulaOp::Apply2).f2 = n.f2;
            pop(1);
            return;
        case NodeKind::User:
            user(n);
            return;
        default:
            break;
        }
        // An operation whose code begins with its left operand's is on a spine: here the
        // left operand is a leaf.
        Node const& l(nodes_[n.kids[0]]);
        if (form(n) == Form::BothLeaves)
        {
            push(Shifted(FormulaOp::PushAdd, n.kind), operand(l)).b = operand(nodes_[n.kids[1]]);
            return;
        }
        emit(n.kids[1]);
        code(Shifted(FormulaOp::RevAdd, n.kind)).a = operand(l);
    }

    static int OpIndex(NodeKind kind)
    {
        return int(kind) - int(NodeKind::Add);
    }

    static FormulaOp Shifted(FormulaOp first, NodeKind kind)
    {
        return FormulaOp(int(first) + OpIndex(kind));
    }

    // The rest of an operation's code once its left operand's is out.
    void afterLeft(Node const& n, Form f)
    {
        Node const& r(nodes_[n.kids[1]]);
        switch (f)
        {
        case Form::LeafRight:
            code(Shifted(FormulaOp::Add, n.kind)).a = operand(r);
            return;
        case Form::FusedRight:
        {
            FormulaOp const op(n.kind == NodeKind::Add ? (r.kind == NodeKind::Mul ? FormulaOp::AddMul : FormulaOp::AddDiv)
                                                       : (r.kind == NodeKind::Mul ? FormulaOp::SubMul : FormulaOp::SubDiv));
            FormulaInstruction& i(code(op));
            i.a = operand(nodes_[r.kids[0]]);
            i.b = operand(nodes_[r.kids[1]]);
            return;
        }
        default:
            emit(n.kids[1]);
            code(Shifted(FormulaOp::AddTop, n.kind));
            pop(1);
            return;
        }
    }

    void user(Node const& n)
    {
        for (int a = 0; a < n.arity; ++a)
        {
            emit(n.kids[a]);
        }
        FormulaInstruction& i(code(FormulaOp(int(FormulaOp::User1) + n.arity - 1)));
        i.depth = n.depth;
        switch (n.arity)
        {
        case 1:
            i.u1 = static_cast<ABC<1, 1, double> const*>(n.user);
            break;
        case 2:
            i.u2 = static_cast<ABC<2, 1, double> const*>(n.user);
            break;
        case 3:
            i.u3 = static_cast<ABC<3, 1, double> const*>(n.user);
            break;
        case 4:
            i.u4 = static_cast<ABC<4, 1, double> const*>(n.user);
            break;
        default:
            i.u5 = static_cast<ABC<5, 1, double> const*>(n.user);
            break;
        }
        pop(n.arity - 1);
        program_.callsUserFunctions_ = true;
    }

    double const* operand(Node const& n)
    {
        if (n.kind == NodeKind::Variable)
        {
            return n.slot;
        }
        program_.constants_.push_back(n.value);
        return &program_.constants_.back();
    }

    FormulaInstruction& code(FormulaOp op)
    {
        FormulaInstruction i{};
        i.op = op;
        program_.code_.push_back(i);
        return program_.code_.back();
    }

    FormulaInstruction& push(FormulaOp op, double const* a)
    {
        ++height_;
        program_.stackSize_ = std::max(program_.stackSize_, height_);
        FormulaInstruction& i(code(op));
        i.a = a;
        return i;
    }

    void pop(int n)
    {
        height_ -= n;
    }

    FormulaProgram& program_;
    std::vector<Node> const& nodes_;
    // The operations of the left spines under way, outermost first.
    std::vector<Index> spine_;
    int height_ = 0;
};

FormulaProgram::Outcome FormulaProgram::compile(Parser const& parser, std::string const& formula,
                                                int depthBudget)
{
    CompileParse_ parse(parser, formula.cend(), depthBudget);
    Index root(0);
    if (!parse.read(formula.cbegin(), root))
    {
        return {parse.verdict(), nullptr};
    }
    auto program(std::make_shared<FormulaProgram>());
    program->peakDepth_ = parse.peak();
    program->held_ = std::move(parse.users());
    program->held_.push_back(parser.variableStorage());
    FormulaEmitter_ emitter(*program, parse.nodes());
    emitter.emit(root);
    emitter.finish();
    program->code_.shrink_to_fit();
    if (!program->callsUserFunctions_ && program->stackSize_ <= LocalStack)
    {
        program->quickStartLimit_ = MaxGrammarDepth - program->peakDepth_;
    }
    return {Verdict::Compiled, std::move(program)};
}

FormulaProgram::~FormulaProgram()
{
    ReleaseShares(held_);
}

double FormulaProgram::runOnHeap_(int& depthCounter) const
{
    std::unique_ptr<double[]> const stack(new double[std::size_t(stackSize_)]);
    return execute_(stack.get(), depthCounter);
}

} // namespace Details
} // namespace Functions
} // namespace Math
} // namespace Tarn
