#!/usr/bin/perl
# Prints, for each UTF-8 line of the input file, the sort key that
# Unicode::Collate gives it over the table "allkeys.txt" found under
# Unicode/Collate/ on the include path, in hexadecimal.
# Usage: perl -I DIR perl-sort-keys.pl VARIABLE INPUT
use strict;
use warnings;
use Unicode::Collate;

my ($variable, $input) = @ARGV;
my $collator = Unicode::Collate->new(table => 'allkeys.txt', variable => $variable);
open(my $in, '<:encoding(UTF-8)', $input) or die "cannot read $input: $!";
binmode(STDOUT);
print 'version ', $collator->version(), "\n";
while (my $line = <$in>) {
    chomp $line;
    print unpack('H*', $collator->getSortKey($line)), "\n";
}
