# The table of allowed folder-to-folder arrows, read once for the checks that judge by it.
# Rows are "FOLDER: ALLOWED ALLOWED ..." ('#' starts a comment); a line that starts with blanks goes
# on with the row above. table_arrows TABLE prints "FOLDER" for every row and "FOLDER ALLOWED" for
# every arrow (an allowed folder, or a desktop library in angle brackets).
table_arrows() {
  awk '{ sub(/#.*/, "");
         if ($0 ~ /^[[:space:]]/ && from != "") { list = $0 }
         else if ($0 ~ /:/) { split($0, kv, ":"); from = kv[1]; gsub(/[[:space:]]/, "", from);
                              print from; list = kv[2] }
         else next;
         n = split(list, to, /[[:space:]]+/); for (i = 1; i <= n; i++) if (to[i] != "") print from, to[i] }' "$1"
}
