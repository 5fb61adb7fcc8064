/** The English texts of the keyboard cursor. */
export const CURSOR_STRINGS_EN: Readonly<Record<string, string>> = {
  "canvas.cursor": "Row {row}, column {col}, {color}",
  "canvas.cursor.empty": "empty",
};
