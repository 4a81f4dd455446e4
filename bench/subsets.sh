# The fixed subsets that the instruction counts are taken over, for the
# scripts that source this file (instructions.sh, instructions_check.sh):
#
#   1.1 subset     every .java file under these folders of the corpus
#                  (708 files, 5,272,825 bytes)
#   modern subset  every .java file under these folders of the modern
#                  corpus (583 files, 5,046,522 bytes)
#
# subset_files ROOT FOLDER... writes the .java files under ROOT/FOLDER...,
# NUL-ended, in byte order (so in the same order under any locale); it fails
# with a message when a folder is missing.
subset_11_folders=(rhino-1.5R5 jython-2.1 junit-3.8.2 javacc-3.2)
subset_11_count=708 subset_11_bytes=5272825
subset_modern_folders=(jdk25/java.net.http jdk25/jdk.jshell guava/guava-testlib)
subset_modern_count=583 subset_modern_bytes=5046522

subset_files() {
  local root=$1 folder dirs=()
  shift
  for folder in "$@"; do
    [ -d "$root/$folder" ] || { echo "missing $root/$folder" >&2; return 1; }
    dirs+=("$root/$folder")
  done
  find "${dirs[@]}" -name '*.java' -type f -print0 | LC_ALL=C sort -z
}
