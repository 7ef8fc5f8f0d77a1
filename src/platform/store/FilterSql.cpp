// Writes a parsed filter as an SQL condition that selects exactly the records the
// in-memory evaluation accepts: texts are compared trimmed and byte by byte, mixed
// comparisons go through ntx_num(), and conditions over texts through ntx_truth().
#include "platform/store/Filter.h"
#include "platform/store/Sqlite.h"
#include "platform/store/StoreFile.h"

namespace ntx {

using Node = Filter::Node;
using Kind = Node::Kind;
using Op = Node::Op;

class FilterSqlWriter {
  public:
    explicit FilterSqlWriter(const Filter& f) : f_(f) {}

    SqlCondition run() {
        out_.sql = condition(f_.root_);
        out_.selectsMonth = selectsMonth(f_.root_);
        return std::move(out_);
    }

  private:
    const Node& node(int i) const { return f_.nodes_[i]; }

    std::string param(SqlParam p) {
        out_.params.push_back(std::move(p));
        return "?";
    }

    // The node's value as SQL (text or number, as the node is).
    std::string value(int i) {
        const Node& n = node(i);
        switch (n.kind) {
            case Kind::Number:
            case Kind::Text:
                return param({-1, n.literal});
            case Kind::Field: {
                // The value as a record reads it, whatever another tool stored.
                const FieldDef& f = f_.def_->fields[n.ref];
                if (f.isText()) {
                    return "substr(" + quoteIdentifier(f.name) + ", 1, " +
                           std::to_string(f.capacity()) + ")";
                }
                return numberSql(f, quoteIdentifier(f.name));
            }
            case Kind::Memo:
                return "rtrim(substr(" + quoteIdentifier(f_.def_->memoName) + ", 1, " +
                       std::to_string(kMemoCapacity) + "), ' ')";
            case Kind::Binding:
                return param({n.ref, {}});
            case Kind::Month:
                // The month of a number field is written as the month indexes write it, so
                // that they serve it; of anything else, through the same rule in one call.
                if (monthOfStoredColumn(n.a)) {
                    return monthSql(quoteIdentifier(f_.def_->fields[node(n.a).ref].name));
                }
                return "ntx_month(" + number(n.a) + ")";
            case Kind::Clip:
                return node(n.a).isText ? "rtrim(" + value(n.a) + ", ' ')" : value(n.a);
            default:
                return "(" + condition(i) + ")";
        }
    }

    // MONTH() of a field whose stored column gives the same month as the value a record reads:
    // a day number kept as a LONG, date or time, whose range holds every valid day number, and
    // which reads as 0 outside it (or as a value outside the dates). Such a month is written as
    // the month indexes write it.
    bool monthOfStoredColumn(int i) const {
        const Node& operand = node(i);
        if (operand.kind != Kind::Field || operand.isText) return false;
        const FieldType t = f_.def_->fields[operand.ref].type;
        return t == FieldType::Long || t == FieldType::DateValue || t == FieldType::TimeValue;
    }

    // A term "MONTH(field) = value" that every selected record must meet: the month
    // indexes serve it.
    bool selectsMonth(int i) const {
        const Node& n = node(i);
        if (n.kind == Kind::And) return selectsMonth(n.a) || selectsMonth(n.b);
        if (n.kind != Kind::Compare || n.op != Op::Eq) return false;
        const auto monthOfField = [this](int side) {
            return node(side).kind == Kind::Month && monthOfStoredColumn(node(side).a);
        };
        return monthOfField(n.a) || monthOfField(n.b);
    }

    std::string number(int i) { return node(i).isText ? "ntx_num(" + value(i) + ")" : value(i); }

    static const char* opText(Op op) {
        switch (op) {
            case Op::Eq:
                return " = ";
            case Op::Ne:
                return " <> ";
            case Op::Lt:
                return " < ";
            case Op::Gt:
                return " > ";
            case Op::Le:
                return " <= ";
            case Op::Ge:
                return " >= ";
        }
        return " = ";
    }

    // The node as an SQL condition (true or false).
    std::string condition(int i) {
        const Node& n = node(i);
        switch (n.kind) {
            case Kind::Not:
                return "NOT (" + condition(n.a) + ")";
            case Kind::And:
            case Kind::Or: {
                // Operands are written in order so that their parameters are in SQL order.
                const std::string left = condition(n.a);
                const std::string right = condition(n.b);
                return "(" + left + (n.kind == Kind::And ? " AND " : " OR ") + right + ")";
            }
            case Kind::Compare: {
                const bool texts = node(n.a).isText && node(n.b).isText;
                const std::string left = texts ? value(n.a) : number(n.a);
                const std::string right = texts ? value(n.b) : number(n.b);
                return "(" + left + opText(n.op) + right + (texts ? " COLLATE BINARY)" : ")");
            }
            default:
                return n.isText ? "ntx_truth(" + value(i) + ")" : "(" + value(i) + " <> 0)";
        }
    }

    const Filter& f_;
    SqlCondition out_;
};

SqlCondition Filter::toSql() const {
    return FilterSqlWriter(*this).run();
}

}  // namespace ntx
