// The report output: writes carry whole lines of at most one pipe buffer,
// so that parallel runs sharing a pipe never cut each other's lines.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/output.h"

namespace {

TEST(ReportOutput, WritesWholeLinesOfAtMostOnePipeBuffer) {
  // A sequenced-packet socket keeps the boundary of every write.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  int buffer_size = 1 << 20;
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer_size, sizeof buffer_size);
  setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &buffer_size, sizeof buffer_size);
  output_stream = ends[1];

  std::string expected;
  for (int line = 0; line < 400; ++line) {
    std::string name = "pkg.Class" + std::to_string(line) + " ";
    for (int i = 0; i < line % 7 + 1; ++i) {
      output_printf("%s", name.c_str());
      expected += name;
    }
    output_put_char('\n');
    expected += '\n';
  }
  output_finish();  // closes ends[1]

  std::string received;
  std::vector<char> message(65536);
  ssize_t got;
  int writes = 0;
  while ((got = recv(ends[0], message.data(), message.size(), 0)) > 0) {
    ++writes;
    EXPECT_LE(got, 4096);
    EXPECT_EQ(message[got - 1], '\n') << "write " << writes << " cuts a line";
    received.append(message.data(), static_cast<size_t>(got));
  }
  close(ends[0]);
  EXPECT_EQ(received, expected);
  EXPECT_GT(writes, 1);
}

}  // namespace
