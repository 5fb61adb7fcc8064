/**
 * The folder a file lies in, as the user would name it: the text before the
 * last slash or backslash ("C:" alone becomes "C:\"). Null for a bare name
 * or a path that starts with its only separator.
 */
export function folderOfPath(path: string): string | null {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (cut <= 0) return null;
  const folder = path.slice(0, cut);
  return /^[A-Za-z]:$/.test(folder) ? `${folder}\\` : folder;
}
